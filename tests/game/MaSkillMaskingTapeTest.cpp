// The masking tape's loop dash and thrown seal, and the matagi's aimed rifle shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MaSkillBattle.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/stamps/RefStampMaskingTape.h"
#include "game/stamps/RefStampMatagi.h"

namespace bb::test {
namespace {

constexpr Maker kRolling = makeStamp<RefStampMaskingTapeRolling>;
constexpr Maker kBind = makeStamp<RefStampMaskingTapeBind>;
constexpr Maker kGun = makeStamp<RefStampMatagiMurataGun>;

// A rectangle of 700 by 1000 after a hop, through the opponent and round; AP(10, 10.0, 1.2) is 22.
TEST_F(MaSkill, MaskingTapeRollingLoopsThroughTheOpponentFromEitherSide) {
    // clang-format off
    const ScriptCase rolling = {.name = "rolling", .make = kRolling, .on = 1.7f, .off = 3.2f, .ap = 22, .end = 3.2f,
                                .poses = {{1.7f, Vec2{0, 0}}, {1.85f, Vec2{0, 100}}, {2.15f, Vec2{350, 0}},
                                          {2.3f, Vec2{700, 0}}, {2.45f, Vec2{700, 500}}, {2.75f, Vec2{350, 1000}},
                                          {3.05f, Vec2{0, 500}}},
                                .lines = {"ぎゅぃいいいいん"}, .onlyLines = {"ぎゅぃいいいいん"}, .hurts = true};
    // clang-format on
    playScript(rolling);
    // The ground run passes the opponent's spot, 424 away, between 2.15 s at 350 and 2.3 s at 700;
    // the way back leads 1000 above it. Mirrored, the same offsets go from the bear's home through
    // the Ma.
    playScript(onTheBearsSide(rolling, "rolling from the bear's side"));
}

TEST_F(MaSkill, MaskingTapeBindThrowsATapeThatSealsWithoutHurting) {
    for (const bool byMa : {true, false}) {
        SCOPED_TRACE(byMa ? "by the Ma" : "by an ally");
        GO_Chara* actor = actorOf(byMa);
        GO_Chara* opponent = opponentOf(byMa);
        // A seal left from before would satisfy the check further down, so the list is emptied
        // ahead of the throw.
        opponent->getRefChara()->setBuffList({});
        const float forward = byMa ? -1.0f : 1.0f;
        const Vec2 home = actor->getFirstPosi();
        RefStamp& bind = launch(kBind, 0, byMa);
        runTo(0.75f);
        EXPECT_TRUE(seen.empty());
        EXPECT_NEAR(actor->getSpChara()->getRotation(), 75, 0.5f);
        runTo(0.85f);
        ASSERT_EQ(seen.size(), 1u);
        const Seen& tape = seen[0];
        EXPECT_EQ(lines().back(), "マスキングゥ！！");
        EXPECT_EQ(tape.position, home);
        EXPECT_EQ(tape.picture, "shape");
        EXPECT_EQ(tape.hitWidth, 200);
        EXPECT_EQ(tape.hitHeight, 50);
        // An attack point of 0 together with a buff: the hit serves only to hand over the seal.
        EXPECT_EQ(tape.attackPoint, 0);
        EXPECT_TRUE(tape.hasBuff);
        EXPECT_EQ(tape.dest, opponent);
        runTo(0.9f);
        ASSERT_NE(tape.object.get(), nullptr) << "still short of the opponent";
        // The tape covers 1000 in 0.5 s, so 0.1 s after a throw at 0.8 s it is 200 from home, with
        // the opponent still ahead at 424. Counting from the recorded time keeps the sum right
        // whichever frame the throw fell on.
        EXPECT_NEAR(tape.object->getPositionX(), home.x + forward * 1000 * (0.9f - tape.time) / 0.5f, 1.0f);
        runTo(1.0f);
        // The picture turns to 75 and then 180 for both sides; unlike the flight, the turn is not
        // mirrored.
        EXPECT_NEAR(actor->getSpChara()->getRotation(), 180, 0.5f);
        runTo(1.4f);
        RefBuff* seal = buffOf(opponent, BUFF_SEAL);
        ASSERT_NE(seal, nullptr) << "the tape hands its seal over";
        EXPECT_EQ(seal->getCnt(), 5);
        EXPECT_TRUE(bind.getPlaying());
        runTo(1.95f);
        EXPECT_FALSE(bind.getPlaying());
        EXPECT_EQ(seen.size(), 1u);
    }
}

struct ShotCase {
    const char* name;
    bool byMa;
    bool opponentLeaves;  // steps 500 up right after the shot
    bool hits;
};

// The last row differs from the first only in the jump, so a hit there would mean that the shot
// follows its target.
const ShotCase kShots[] = {
    {"at the bear", true, false, true},
    {"by an ally at the Ma", false, false, true},
    {"at a bear that jumped away", true, true, false},
};

class MatagiShot : public MaSkill, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(MatagiShot, FliesToWhereTheOpponentStoodWhenFired) {
    const ShotCase& c = GetParam();
    GO_Chara* actor = actorOf(c.byMa);
    GO_Chara* opponent = opponentOf(c.byMa);
    const Vec2 home = actor->getFirstPosi();
    // Read before the launch; the test moves the opponent only after the shot has been seen, so
    // this is the spot the shot was fired at.
    const Vec2 aim = opponent->getPosition();
    const int opponentHp = hp(opponent);
    RefStamp& gun = launch(kGun, 0, c.byMa);
    runTo(0.25f);
    EXPECT_TRUE(seen.empty());
    runTo(0.3f + kFrame);
    ASSERT_EQ(seen.size(), 1u);
    const Seen& shot = seen[0];
    EXPECT_EQ(shot.position, home);
    EXPECT_EQ(shot.picture, "") << "nothing visible flies";
    EXPECT_EQ(shot.hitWidth, 200);
    EXPECT_EQ(shot.hitHeight, 50);
    EXPECT_EQ(shot.attackPoint, 19) << "AP(9, 3.0, 1.0)";
    ASSERT_EQ(countNamed(actor, "particle_matagigun.plist"), 1);
    EXPECT_EQ(actor->getChildren().back()->getPosition(), (Vec2{-50, 150}));
    // 500 up is far beyond the shot's hit height of 50, so a shot that keeps its line passes
    // below.
    if (c.opponentLeaves) opponent->setPosition(aim + Vec2{0, 500});
    runTo(0.4f + kFrame);
    EXPECT_NEAR(actor->getPositionX(), home.x + 50, 1.0f) << "the recoil is not mirrored";
    runTo(0.5f);
    ASSERT_NE(shot.object.get(), nullptr) << "still short of the opponent";
    // The share of the 0.5 s flight already done: a shot fired at 0.3 s has covered 0.4 of the way
    // to the aim by 0.5 s.
    const float done = (0.5f - shot.time) / 0.5f;
    EXPECT_NEAR(shot.object->getPositionX(), home.x + (aim.x - home.x) * done, 1.0f);
    runTo(1.0f);
    if (c.hits) {
        EXPECT_LT(hp(opponent), opponentHp);
    } else {
        EXPECT_EQ(hp(opponent), opponentHp);
        EXPECT_EQ(shot.object.get(), nullptr) << "gone after its flight";
    }
    // The skill lasts until about 1.4 s, although the flight is over at about 0.8 s, so the end of
    // the shot does not end the skill.
    runTo(1.35f);
    EXPECT_TRUE(gun.getPlaying());
    runTo(1.45f);
    EXPECT_FALSE(gun.getPlaying());
}

// googletest accepts only letters, digits and underscores in a parameter name, while these names
// hold spaces, so they go through caseName first.
INSTANTIATE_TEST_SUITE_P(Shots, MatagiShot, ::testing::ValuesIn(kShots),
                         [](const auto& info) { return caseName(info.param.name); });

}  // namespace
}  // namespace bb::test
