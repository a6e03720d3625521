// The bear's buff skills on a two-actor battle: the buff, its size and when it
// comes.
#include <gtest/gtest.h>

#include "BearSkillBattle.h"
#include "game/stamps/SkillPatterns.h"

namespace bb::test {
namespace {

// --- buffs
// ---------------------------------------------------------------------------------------

struct BuffCase {
    const char* name;
    Maker make;
    int copies;
    int draw3;  // the next draw modulo 3, for the coffee
    bool byMa;
    bool onOpponent;
    BuffType type;
    // Seconds after the launch at which the buff appears.
    float at;
    int count;  // 0: no such buff
    float value01;
    // Seconds after the launch at which the stamp stops playing; for the coffee this is the moment
    // of the buff itself.
    float end;
};

// clang-format off
const BuffCase kBuffs[] = {
    // name                         class          copies draw Ma opponent type       at     count value end
    {"guard",                       kGuard,        0, 0, false, false, BUFF_SHIELD,   0.5f,  5,  0,    5.5f},
    {"guard, nine copies",          kGuard,        9, 0, false, false, BUFF_SHIELD,   0.5f,  9,  0,    5.5f},
    {"guard by a Ma",               kGuard,        0, 0, true,  false, BUFF_SHIELD,   0.5f,  5,  0,    5.5f},
    {"hirani hirani",               kHiraniHirani, 0, 0, false, true,  BUFF_ATK_DOWN, 1.8f,  10, 0.5f, 2.6f},
    {"hirani hirani, three copies", kHiraniHirani, 3, 0, false, true,  BUFF_ATK_DOWN, 1.8f,  16, 0.5f, 2.6f},
    {"coffee, draw 0",              kCoffee,       2, 0, false, false, BUFF_ATK_UP,   1.15f, 7,  0,    1.15f},
    {"coffee, draw 1",              kCoffee,       2, 1, false, false, BUFF_ATK_UP,   1.15f, 0,  0,    1.15f},
    {"coffee, draw 2",              kCoffee,       2, 2, false, false, BUFF_ATK_UP,   1.15f, 0,  0,    1.15f},
};
// clang-format on

class BearBuff : public BearSkill, public ::testing::WithParamInterface<BuffCase> {};

TEST_P(BearBuff, GivesItsBuffAtItsStepAndStaysBusyToTheEnd) {
    const BuffCase& c = GetParam();
    // Seeded before the launch, so that the draw made during the play is the chosen one.
    seedNextDraw(3, c.draw3);
    GO_Chara* actor = c.byMa ? ma() : bear();
    GO_Chara* target = c.onOpponent ? (c.byMa ? bear() : ma()) : actor;
    RefStamp& played = launch(c.make, c.copies, c.byMa);
    // The moment is bracketed by 0.05 s: a guard due at 0.5 must be absent at 0.45 and present at
    // 0.55.
    runTo(c.at - kJustAfter);
    EXPECT_EQ(buffOf(target, c.type), nullptr);
    runTo(c.at + kJustAfter);
    RefBuff* buff = buffOf(target, c.type);
    if (c.count == 0) {
        EXPECT_EQ(buff, nullptr);
    } else {
        ASSERT_NE(buff, nullptr);
        // Read 0.05 s after the buff arrives, long before its 1 s timer can run out, so this is
        // still the starting count.
        EXPECT_EQ(buff->getCnt(), c.count);
        EXPECT_FLOAT_EQ(buff->getTimer()->getLimitTimer(), 1.0f);
        EXPECT_FLOAT_EQ(buff->getValue01(), c.value01);
    }
    // Skipped for the coffee: its end minus 0.05 is 1.10, and the clock already stands at 1.20.
    if (c.end > c.at + kJustAfter) {
        runTo(c.end - kJustAfter);
        EXPECT_TRUE(played.getPlaying());
    }
    runTo(c.end + kJustAfter);
    EXPECT_FALSE(played.getPlaying());
}

// Test names may hold no spaces or commas, so "guard, nine copies" becomes GuardNineCopies.
INSTANTIATE_TEST_SUITE_P(Buffs, BearBuff, ::testing::ValuesIn(kBuffs),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(BearSkill, CoffeeAttackUpIsRefusedWhileTheBearHasOne) {
    bear()->getRefChara()->addBuff(makeBuff(100.0f, 2, BUFF_ATK_UP));  // no tick during the test
    // Draw 0 is the one that grants the attack up, so a missing second buff is due to the first
    // one and not to the draw.
    seedNextDraw(3, 0);
    launch(kCoffee, 0);
    runTo(1.2f);
    int ups = 0;
    // Counted by hand because buffOf() stops at the first match and would not notice a second.
    for (const auto& buff : bear()->getRefChara()->getBuffList()) ups += buff->getBuffType() == BUFF_ATK_UP;
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(buffOf(bear(), BUFF_ATK_UP)->getCnt(), 2) << "the old one stays";
}

}  // namespace
}  // namespace bb::test
