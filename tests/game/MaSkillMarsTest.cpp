// Mars and the fountain pen: the meteor, the fire dash with its self-buff, and the three thrusts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MaSkillBattle.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/stamps/RefStampMannenhitsu.h"
#include "game/stamps/RefStampMars.h"

namespace bb::test {
namespace {

constexpr Maker kMeteo = makeStamp<RefStampMarsMeteo>;
constexpr Maker kFireAttack = makeStamp<RefStampMarsFireAttack>;
constexpr Maker kPen = makeStamp<RefStampMannenhitsuAttack>;

// The table below reads this list while it is being set up at start-up, and objects in one file
// are set up in order of definition, so the list has to stay above the table. The fire attack rows
// pair it with empty lines: no combo call may be heard.
const std::vector<std::string> kCombos = {"1combo", "2combo", "3combo"};

// Attack 10: AP(10, 1.0, 1.2) is 22 for both. The fire attack keeps its attack point after the
// dash; the pen sets it back to 0. Only the pen's combo calls are counted among the lines.
// clang-format off
const ScriptCase kCharges[] = {
    {.name = "fire attack", .make = kFireAttack, .on = 2.2f, .off = 3.3f, .ap = 22, .apAfter = 22, .end = 3.3f,
     .poses = {{0.8f, Vec2{0, 50}}, {0.9f, Vec2{0, 0}}, {2.55f, Vec2{-25, 0}}, {2.95f, Vec2{200, 0}},
               {3.1f, Vec2{450, 0}}, {3.25f, Vec2{200, 0}}},
     .lines = {}, .onlyLines = kCombos, .hurts = true},
    {.name = "fire attack by an ally", .make = kFireAttack, .byMa = false, .on = 2.2f, .off = 3.3f, .ap = 22,
     .apAfter = 22, .end = 3.3f, .poses = {{2.95f, Vec2{200, 0}}, {3.1f, Vec2{450, 0}}},
     .lines = {}, .onlyLines = kCombos, .hurts = true},
    {.name = "pen thrusts", .make = kPen, .on = 2.0f, .off = 5.9f, .ap = 22, .end = 5.9f,
     .poses = {{1.5f, Vec2{0, 0}}, {1.65f, Vec2{-50, 0}}, {2.15f, Vec2{200, 0}}, {2.3f, Vec2{500, 0}},
               {2.8f, Vec2{200, 0}}, {3.3f, Vec2{-100, 0}}, {3.6f, Vec2{500, 0}}, {4.9f, Vec2{500, 0}},
               {5.8f, Vec2{-40, 0}}},
     .lines = kCombos, .onlyLines = kCombos, .hurts = true},
    {.name = "pen thrusts by an ally", .make = kPen, .byMa = false, .on = 2.0f, .off = 5.9f, .ap = 22, .end = 5.9f,
     .poses = {{1.8f, Vec2{-100, 0}}, {2.3f, Vec2{500, 0}}}, .lines = kCombos, .onlyLines = kCombos,
     .hurts = true},
};
// clang-format on

class MarsCharge : public MaSkill, public ::testing::WithParamInterface<ScriptCase> {};

// Positive x offsets in the table point towards the opponent, so (450, 0) lies left of the Ma's
// home and right of the ally's, and both sides can share the same numbers. Negative ones are steps
// back.
TEST_P(MarsCharge, AttacksOnlyBetweenItsStepsAlongItsPath) { playScript(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Charges, MarsCharge, ::testing::ValuesIn(kCharges),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(MaSkill, FireAttackLeansIntoTheDashAndBuffsItsOwnAttackFirst) {
    struct Case {
        bool byMa;
        float lean;  // the actor's turn during the dash, mirrored on the enemy side
    };
    for (const Case c : {Case{true, -45}, Case{false, 45}}) {
        GO_Chara* actor = actorOf(c.byMa);
        GO_Chara* opponent = opponentOf(c.byMa);
        // The first round leaves the Ma with its own attack buff, and in the second the Ma is the
        // opponent, which must have none; without emptying both lists that check would fail.
        for (GO_Chara* fighter : {actor, opponent}) fighter->getRefChara()->setBuffList({});
        launch(kFireAttack, 0, c.byMa);
        runTo(0.85f);
        EXPECT_EQ(played("se_sonorail_explosion06.mp3"), 0);
        runTo(0.95f);
        EXPECT_EQ(played("se_sonorail_explosion06.mp3"), 1);
        Node* back = actor->getSpBack();
        ASSERT_EQ(countNamed(back, "particle_mars.plist"), 1);
        EXPECT_EQ(back->getChildren().back()->getPosition(), (Vec2{185, 160}));
        runTo(1.15f);
        // The buff arrives around 1.2 s, a full second before the attack is switched on at 2.2 s.
        EXPECT_EQ(buffOf(actor, BUFF_ATK_UP), nullptr);
        runTo(1.25f);
        RefBuff* up = buffOf(actor, BUFF_ATK_UP);
        ASSERT_NE(up, nullptr) << "on itself";
        EXPECT_EQ(up->getCnt(), 5);
        EXPECT_EQ(buffOf(opponent, BUFF_ATK_UP), nullptr);
        runTo(2.65f);
        // 2.65 s lies in the run out and 3.25 s in the return, where the lean is turned over: the
        // Ma goes from -45 to 45, the ally from 45 to -45.
        EXPECT_NEAR(actor->getRotation(), c.lean, kNear);
        runTo(3.25f);
        EXPECT_NEAR(actor->getRotation(), -c.lean, kNear);
        // Runs past the end of the dash at 3.3 s, so that this actor is done before the other side
        // launches in the same battle.
        runTo(3.5f);
    }
}

TEST_F(MaSkill, MeteorRisesSwellsAndFallsOntoTheOpponentsSide) {
    for (const bool byMa : {true, false}) {
        GO_Chara* actor = actorOf(byMa);
        GO_Chara* opponent = opponentOf(byMa);
        const float forward = byMa ? -1.0f : 1.0f;
        const Vec2 home = actor->getFirstPosi();
        const int opponentHp = hp(opponent);
        RefStamp& meteo = launch(kMeteo, 0, byMa);
        runTo(0.85f);
        EXPECT_TRUE(seen.empty());
        runTo(0.95f);
        ASSERT_EQ(seen.size(), 1u);
        const Seen& s = seen[0];
        EXPECT_EQ(played("se_sonorail_explosion06.mp3"), 1);
        EXPECT_NEAR(s.position.x, home.x, kNear);
        EXPECT_NEAR(s.position.y, home.y, kNear);
        EXPECT_EQ(s.picture, "particle_mars.plist");
        EXPECT_FLOAT_EQ(s.scaleX, 0.1f);
        EXPECT_EQ(s.hitWidth, 150);
        EXPECT_EQ(s.hitHeight, 150);
        EXPECT_EQ(s.attackPoint, 20) << "AP(10, 5.0, 1.0)";
        EXPECT_EQ(s.owner, actor);
        EXPECT_EQ(s.dest, opponent);
        runTo(1.85f);
        EXPECT_TRUE(meteo.getPlaying());
        // Times count from the moment the meteor was seen, so the checks do not depend on the
        // exact frame of the throw. After one second it is 400 up and the skill is over, while the
        // meteor flies on without it.
        runTo(s.time + 1.0f + kJustAfter);
        EXPECT_FALSE(meteo.getPlaying()) << "the skill ends while the meteor is still up";
        GameObject* meteor = s.object.get();
        ASSERT_NE(meteor, nullptr);
        EXPECT_NEAR(meteor->getPositionY(), home.y + 400, 0.5f);
        EXPECT_NEAR(meteor->getPositionX(), home.x, 0.5f);
        runTo(s.time + 1.55f);
        // The object is asked for again after each step, since the handle can give null once the
        // meteor is gone, while a plain pointer kept from before would dangle. The scale has grown
        // from 0.1 to 1 by now.
        ASSERT_NE(meteor = s.object.get(), nullptr);
        EXPECT_NEAR(meteor->getScaleX(), 1.0f, 0.01f);
        EXPECT_NEAR(meteor->getPositionY(), home.y + 400, 0.5f) << "it swells in place";
        EXPECT_EQ(hp(opponent), opponentHp) << "not down yet";
        runTo(s.time + 1.9f);
        ASSERT_NE(meteor = s.object.get(), nullptr);
        // 320 forward and 320 down make a fall at 45 degrees, which leaves the meteor 80 above
        // home level. Forward is minus x for the Ma, so the same sum serves both sides.
        EXPECT_NEAR(meteor->getPositionX(), home.x + forward * 320, 1.0f) << "diagonal fall";
        EXPECT_NEAR(meteor->getPositionY(), home.y + 400 - 320, 1.0f);
        runTo(3.3f);
        EXPECT_LT(hp(opponent), opponentHp) << "it lands on the opponent";
        EXPECT_EQ(seen.size(), 1u);
    }
}

}  // namespace
}  // namespace bb::test
