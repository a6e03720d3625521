// Mars and the fountain pen: the meteor, the fire dash with its self-buff, and the three thrusts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MaSkillCharge.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/stamps/RefStampMannenhitsu.h"

namespace bb::test {
namespace {

constexpr Maker kMeteo = makeStamp<RefStampMarsMeteo>;
constexpr Maker kFireAttack = makeStamp<RefStampMarsFireAttack>;
constexpr Maker kPen = makeStamp<RefStampMannenhitsuAttack>;

struct ChargeCase {
    const char* name;
    Maker make;
    MaSkillCheck::Charge charge;
    std::vector<std::string> lines;
};

// Attack 10: AP(10, 1.0, 1.2) is 22 for both.
// clang-format off
const ChargeCase kCharges[] = {
    {"fire attack", kFireAttack, {true, false, true, 22, 2.2f, 3.3f, 3.3f,
     {{0.8f, {0, 50}}, {0.9f, {0, 0}}, {2.55f, {-25, 0}}, {2.95f, {200, 0}}, {3.1f, {450, 0}}, {3.25f, {200, 0}}}},
     {}},
    {"fire attack by an ally", kFireAttack, {false, false, true, 22, 2.2f, 3.3f, 3.3f,
     {{2.95f, {200, 0}}, {3.1f, {450, 0}}}}, {}},
    {"pen thrusts", kPen, {true, false, true, 22, 2.0f, 5.9f, 5.9f,
     {{1.5f, {0, 0}}, {1.65f, {-50, 0}}, {2.15f, {200, 0}}, {2.3f, {500, 0}}, {2.8f, {200, 0}}, {3.3f, {-100, 0}},
      {3.6f, {500, 0}}, {4.9f, {500, 0}}, {5.8f, {-40, 0}}}},
     {"1combo", "2combo", "3combo"}},
    {"pen thrusts by an ally", kPen, {false, false, true, 22, 2.0f, 5.9f, 5.9f,
     {{1.8f, {-100, 0}}, {2.3f, {500, 0}}}}, {"1combo", "2combo", "3combo"}},
};
// clang-format on

class MarsCharge : public MaSkillCheck, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(MarsCharge, AttacksOnlyBetweenItsStepsAlongItsPath) {
    const ChargeCase& c = GetParam();
    const std::vector<std::string> said = checkCharge(c.make, c.charge);
    EXPECT_EQ(linesAmong(said, {"1combo", "2combo", "3combo"}), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Charges, MarsCharge, ::testing::ValuesIn(kCharges),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(MaSkillCheck, FireAttackLeansIntoTheDashAndBuffsItsOwnAttackFirst) {
    struct Case {
        bool byMa;
        float lean;  // the actor's turn during the dash, mirrored on the enemy side
    };
    for (const Case c : {Case{true, -45}, Case{false, 45}}) {
        GO_Chara* actor = actorOf(c.byMa);
        GO_Chara* opponent = opponentOf(c.byMa);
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
        EXPECT_EQ(buffOf(actor, BUFF_ATK_UP), nullptr);
        runTo(1.25f);
        RefBuff* up = buffOf(actor, BUFF_ATK_UP);
        ASSERT_NE(up, nullptr) << "on itself";
        EXPECT_EQ(up->getCnt(), 5);
        EXPECT_EQ(buffOf(opponent, BUFF_ATK_UP), nullptr);
        runTo(2.65f);
        EXPECT_NEAR(actor->getRotation(), c.lean, kNear);
        runTo(3.25f);
        EXPECT_NEAR(actor->getRotation(), -c.lean, kNear);
        runTo(3.5f);
    }
}

TEST_F(MaSkillCheck, MeteorRisesSwellsAndFallsOntoTheOpponentsSide) {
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
        runTo(s.time + 1.0f + kJustAfter);
        EXPECT_FALSE(meteo.getPlaying()) << "the skill ends while the meteor is still up";
        GameObject* meteor = s.object.get();
        ASSERT_NE(meteor, nullptr);
        EXPECT_NEAR(meteor->getPositionY(), home.y + 400, 0.5f);
        EXPECT_NEAR(meteor->getPositionX(), home.x, 0.5f);
        runTo(s.time + 1.55f);
        ASSERT_NE(meteor = s.object.get(), nullptr);
        EXPECT_NEAR(meteor->getScaleX(), 1.0f, 0.01f);
        EXPECT_NEAR(meteor->getPositionY(), home.y + 400, 0.5f) << "it swells in place";
        EXPECT_EQ(hp(opponent), opponentHp) << "not down yet";
        runTo(s.time + 1.9f);
        ASSERT_NE(meteor = s.object.get(), nullptr);
        EXPECT_NEAR(meteor->getPositionX(), home.x + forward * 320, 1.0f) << "diagonal fall";
        EXPECT_NEAR(meteor->getPositionY(), home.y + 400 - 320, 1.0f);
        runTo(3.3f);
        EXPECT_LT(hp(opponent), opponentHp) << "it lands on the opponent";
        EXPECT_EQ(seen.size(), 1u);
    }
}

}  // namespace
}  // namespace bb::test
