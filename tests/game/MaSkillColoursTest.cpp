// The three colour Ma: magenta's absorbing blast, malachite green's disinfecting blast and
// marigold's defence-lowering blast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MaSkillBattle.h"
#include "game/battle/GO_Chara.h"
#include "game/stamps/RefStampMagenta.h"
#include "game/stamps/RefStampMalachitegreen.h"
#include "game/stamps/RefStampMarigold.h"
#include "game/stamps/SkillPatterns.h"

namespace bb::test {
namespace {

// Checks three blast stamps by playing each in a simulated battle and looking at the fighters and
// the recorded shots at chosen times. The tests share one pattern: prepare the records and the
// seeded draw, launch the stamp on the madani or the bear, then step the clock to either side of
// an expected moment. ColourBlast takes its expectations from a table row, while the other tests
// follow the hp gained through absorbing and whose poison is ended.
constexpr Maker kMagenta = makeStamp<RefStampMagentaBrust>;
constexpr Maker kMalachite = makeStamp<RefStampMalachitegreenBrust>;
constexpr Maker kMarigold = makeStamp<RefStampMarigoldBrust>;

// One row gives both the set-up (stamp, side, draw) and the expected results. No attack formula is
// applied: ap is the finished number, so it holds only while the fighters' attack stays at 10.
struct BlastCase {
    const char* name;
    Maker make;
    bool byMa;
    int draw;  // the next draw modulo 2: even turns on the one-in-two effect
    const char* picture;
    int ap;  // at attack 10
    float scale;
    Vec2 offset;  // of its start from the actor, not mirrored
    // Checked twice: on the shot when it appears, and after the end as BUFF_DEF_DOWN on the
    // opponent.
    bool carriesBuff;
    // Read from the actor, not from the shot, within a frame or so of the shot appearing.
    bool absorbs;
    float end;
};

// clang-format off
const BlastCase kBlasts[] = {
    // name                          class       Ma    draw picture                          AP  scale offset     buff   absorb end
    {"magenta, even draw",           kMagenta,   true,  0, "particle_magenta.plist",         20, 0.1f, {0, 0},    false, true,  1.8f},
    {"magenta, odd draw",            kMagenta,   true,  1, "particle_magenta.plist",         20, 0.1f, {0, 0},    false, false, 1.8f},
    {"magenta by an ally",           kMagenta,   false, 0, "particle_magenta.plist",         20, 0.1f, {0, 0},    false, true,  1.8f},
    {"malachite green",              kMalachite, true,  0, "particle_malachitegreen.plist",  21, 0.1f, {0, 0},    false, false, 1.8f},
    {"marigold, even draw",          kMarigold,  true,  0, "particle_marigold.plist",        23, 0.2f, {-30, 0},  true,  false, 1.8f},
    {"marigold, odd draw",           kMarigold,  true,  1, "particle_marigold.plist",        23, 0.2f, {-30, 0},  false, false, 1.8f},
    {"marigold by an ally",          kMarigold,  false, 0, "particle_marigold.plist",        23, 0.2f, {-30, 0},  true,  false, 1.8f},
};
// clang-format on

class ColourBlast : public MaSkill, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(ColourBlast, SendsOneBlastAtTheOpponentAfterHalfASecond) {
    const BlastCase& c = GetParam();
    GO_Chara* actor = actorOf(c.byMa);
    GO_Chara* opponent = opponentOf(c.byMa);
    const Vec2 home = actor->getFirstPosi();
    const int opponentHp = hp(opponent);
    // Must come before the launch, because it fixes only the next draw; one made in between would
    // use it up.
    seedNextDraw(2, c.draw);
    RefStamp& played = launch(c.make, 0, c.byMa);
    runTo(0.45f);
    EXPECT_TRUE(seen.empty());
    // The battle advances in frames, so a step due at 0.5 s may land up to a frame late.
    runTo(0.5f + kFrame);
    ASSERT_EQ(seen.size(), 1u);
    const Seen& s = seen[0];
    // The offset is added as it stands on both sides: marigold's -30 puts the start at 500 for the
    // madani (home 530) and at 76 for the bear (home 106), which is behind the bear.
    EXPECT_NEAR(s.position.x, home.x + c.offset.x, kNear);
    EXPECT_NEAR(s.position.y, home.y + c.offset.y, kNear);
    EXPECT_EQ(s.picture, c.picture);
    EXPECT_EQ(s.attackPoint, c.ap);
    EXPECT_FLOAT_EQ(s.scaleX, c.scale);
    EXPECT_EQ(s.hitWidth, 150);
    EXPECT_EQ(s.hasBuff, c.carriesBuff);
    EXPECT_EQ(s.owner, actor);
    EXPECT_EQ(s.dest, opponent);
    EXPECT_EQ(actor->getAbsorb(), c.absorbs);
    runTo(c.end - kJustAfter);
    EXPECT_TRUE(played.getPlaying());
    // The hit has to land while the stamp is still playing, not merely by the end of the test.
    EXPECT_LT(hp(opponent), opponentHp);
    runTo(c.end + kJustAfter);
    EXPECT_FALSE(played.getPlaying());
    EXPECT_EQ(seen.size(), 1u);
    if (c.carriesBuff) {
        RefBuff* down = buffOf(opponent, BUFF_DEF_DOWN);
        ASSERT_NE(down, nullptr);
        // The shot appears at about 0.5 s and this runs just after 1.8 s, so roughly 1.3 s at most
        // has passed since the hit: room for one tick of 1 s, not two.
        EXPECT_GE(down->getCnt(), 9) << "ten ticks of 1 s from the hit, at most one gone";
        EXPECT_LE(down->getCnt(), 10);
    } else {
        EXPECT_EQ(buffOf(opponent, BUFF_DEF_DOWN), nullptr);
    }
}

// gtest accepts only letters, digits and underscores in these names, and each must be unique, so
// the row names go through caseName and must stay distinct.
INSTANTIATE_TEST_SUITE_P(Blasts, ColourBlast, ::testing::ValuesIn(kBlasts),
                         [](const auto& info) { return caseName(info.param.name); });

// The battle names the main actor as the attacker of every projectile hit, so the magenta
// fighting as the enemy's main actor drinks from its own blast.
TEST_F(MaSkill, MagentaHealsFromItsBlastOnlyAfterAnEvenDraw) {
    // Both draws run in the same battle, so each pass has to undo what the one before left behind.
    for (const int draw : {0, 1}) {
        RefChara* chara = ma()->getRefChara();
        // Resets the hp to a known value, so the gain of the even pass can't count in the odd one.
        chara->getHp()->setValue(5000);
        seedNextDraw(2, draw);
        launch(kMagenta, 0, true);
        runTo(1.5f);
        if (draw == 0) {
            EXPECT_GT(hp(ma()), 5000);
        } else {
            EXPECT_EQ(hp(ma()), 5000);
        }
        // Lets the stamp finish (1.8 s in kBlasts) before the next launch, then clears the absorb
        // flag so that the odd pass can't heal through it.
        runTo(2.0f);
        ma()->setAbsorb(false);
    }
}

struct PoisonCase {
    const char* name;
    bool summoned;  // the malachite green was summoned by the bear's record
    bool selfCured, ownerCured;
};

// The cure goes to one record only: a Ma without a summoner cures itself, and a summoned one cures
// its summoner and stays poisoned.
const PoisonCase kPoisons[] = {
    {"its own poison", false, true, false},
    {"its summoner's poison", true, false, true},
};

class MalachitePoison : public MaSkill, public ::testing::WithParamInterface<PoisonCase> {};

TEST_P(MalachitePoison, EndsThePoisonWithTheCureEffectBeforeItsBlast) {
    const PoisonCase& c = GetParam();
    RefChara* self = ma()->getRefChara();
    RefChara* owner = bear()->getRefChara();
    if (c.summoned) self->setSummonOwnerChara(owner);
    // Both records are poisoned in either case, so a cure given to the wrong one, or to both,
    // shows up.
    for (RefChara* chara : {self, owner}) chara->setBuffList({makeBuff(3.0f, 5, BUFF_POISON)});
    const size_t before = lines().size();
    launch(kMalachite, 0, true);
    runTo(0.35f);
    // The count taken before the launch is the index of the first new line; at() throws if nothing
    // has been said yet.
    EXPECT_EQ(lines().at(before), "消毒だぁー！");
    runTo(0.45f);
    EXPECT_NE(buffOf(ma(), BUFF_POISON), nullptr);
    EXPECT_EQ(played("se_sonorail_onepoint09.mp3"), 0);
    runTo(0.5f + kFrame);
    EXPECT_EQ(played("se_sonorail_onepoint09.mp3"), 1);
    // Comparing the two booleans tests both outcomes: the poison must be gone where a cure is
    // expected and still there where it isn't.
    EXPECT_EQ(buffOf(ma(), BUFF_POISON) == nullptr, c.selfCured);
    EXPECT_EQ(buffOf(bear(), BUFF_POISON) == nullptr, c.ownerCured);
    runTo(1.9f);
    // The link is dropped only after the stamp's 1.8 s are over, so the summoner stays set for the
    // whole skill.
    self->setSummonOwnerChara(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Poisons, MalachitePoison, ::testing::ValuesIn(kPoisons),
                         [](const auto& info) { return caseName(info.param.name); });

}  // namespace
}  // namespace bb::test
