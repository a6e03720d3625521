// The bear's manta, shoulder charge and guard in the hands of a Ma: on the enemy's side they
// run mirrored wherever a direction is written, and an ally's shield goes to the bear.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "MaSkillBattle.h"

namespace bb::test {
namespace {

struct Stance {
    float t;
    Vec2 at;
    bool flipped;  // the picture's flip
};

enum class Shield { None, Actor, Bear };

struct LentCase {
    const char* name;
    Maker make;
    bool byAlly;  // the bear's ally plays it from (106, 300); else the Ma from (530, 300)
    std::vector<Stance> poses;
    Shield shield;
    bool hurtsOpponent;
    float end;
};

// A Ma's picture starts flipped to face the bear; an ally's does not.
// clang-format off
const LentCase kLent[] = {
    {"manta by a Ma",            kManta,      false, {{0.45f, {530, 500}, true}, {1.6f, {530, 700}, true},
                                                      {2.75f, {530, 500}, true}}, Shield::None, false, 2.9f},
    {"manta by an ally",         kManta,      true,  {{0.45f, {106, 500}, false}, {1.6f, {106, 700}, false}},
     Shield::None, false, 2.9f},
    // Back first: the picture turns away from the opponent for the charge.
    {"tetsuzanko by a Ma",       kTetsuzanko, false, {{0.1f, {530, 300}, false}, {0.35f, {400, 300}, false},
                                                      {0.55f, {260, 300}, false}, {0.75f, {170, 300}, false},
                                                      {1.25f, {486, 300}, false}}, Shield::None, true, 1.3f},
    {"tetsuzanko by an ally",    kTetsuzanko, true,  {{0.1f, {106, 300}, true}, {0.35f, {236, 300}, true},
                                                      {0.55f, {376, 300}, true}, {0.75f, {466, 300}, true},
                                                      {1.25f, {150, 300}, true}}, Shield::None, true, 1.3f},
    // The step is back, away from the opponent, and forward again.
    {"guard by a Ma",            kGuard,      false, {{0.35f, {580, 300}, true}, {0.45f, {580, 300}, true},
                                                      {0.55f, {530, 300}, true}}, Shield::Actor, false, 5.5f},
    {"guard by an ally",         kGuard,      true,  {{0.35f, {56, 300}, false}, {0.45f, {56, 300}, false},
                                                      {0.55f, {106, 300}, false}}, Shield::Bear, false, 5.5f},
};
// clang-format on

class LentBear : public MaSkill, public ::testing::WithParamInterface<LentCase> {};

TEST_P(LentBear, PlaysTheBearsStepsFromTheMasSide) {
    const LentCase& c = GetParam();
    GO_Chara* actor = ma();
    if (c.byAlly) {
        actor = summonAlly("madahoshigame", 10);
        ASSERT_NE(actor, nullptr);
    }
    GO_Chara* opponent = c.byAlly ? ma() : bear();
    const int opponentHp = hp(opponent);
    RefStamp& played = c.byAlly ? launchOnAlly(actor, c.make) : launchOnMa(c.make);

    std::multimap<float, std::function<void()>> checks;
    for (const Stance& p : c.poses) {
        checks.emplace(p.t, [&, p] {
            EXPECT_NEAR(actor->getPositionX(), p.at.x, kAt) << "t=" << p.t;
            EXPECT_NEAR(actor->getPositionY(), p.at.y, kAt) << "t=" << p.t;
            EXPECT_EQ(actor->getSpChara()->isFlippedX(), p.flipped) << "t=" << p.t;
        });
    }
    checks.emplace(1.0f, [&] {
        RefBuff* onActor = buffOf(actor, BUFF_SHIELD);
        RefBuff* onBear = c.byAlly ? buffOf(bear(), BUFF_SHIELD) : nullptr;
        EXPECT_EQ(onActor != nullptr, c.shield == Shield::Actor);
        EXPECT_EQ(onBear != nullptr, c.shield == Shield::Bear);
        if (RefBuff* shield = onActor ? onActor : onBear) {
            EXPECT_EQ(shield->getCnt(), 5);
        }
    });
    checks.emplace(c.end - kJustAfter, [&] { EXPECT_TRUE(played.getPlaying()); });
    checks.emplace(c.end + kJustAfter, [&] { EXPECT_FALSE(played.getPlaying()); });
    runChecks(std::move(checks));
    EXPECT_EQ(hp(opponent) < opponentHp, c.hurtsOpponent);
}

INSTANTIATE_TEST_SUITE_P(Lent, LentBear, ::testing::ValuesIn(kLent),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(MaSkill, TetsuzankoByAMaBreaksGuardsOnlyForItsHitAndTurnsBackAtTheEnd) {
    launchOnMa(kTetsuzanko);
    runTo(0.65f);
    EXPECT_FALSE(ma()->getGuardBreak());
    runTo(0.75f);
    EXPECT_TRUE(ma()->getGuardBreak());
    EXPECT_EQ(ma()->getAttackPoint(), 22);
    runTo(1.3f - kJustAfter);
    EXPECT_FALSE(ma()->getSpChara()->isFlippedX());
    runTo(1.3f + kJustAfter);
    EXPECT_TRUE(ma()->getSpChara()->isFlippedX()) << "facing the bear again";
    EXPECT_FALSE(ma()->getGuardBreak());
}

}  // namespace
}  // namespace bb::test
