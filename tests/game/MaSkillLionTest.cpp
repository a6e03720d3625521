// Malion's skills played by a Ma and by a malion fighting on the bear's side, and its sea.
#include <gtest/gtest.h>

#include <vector>

#include "MaSkillBattle.h"
#include "game/stamps/RefStampLion.h"

namespace bb::test {
namespace {

inline constexpr Maker kBeam = makeStamp<RefStampLionBeam>;
inline constexpr Maker kRocket = makeStamp<RefStampLionRocket>;
inline constexpr Maker kLionCure = makeStamp<RefStampLionCure>;

// The Ma stands at (530, 300) and faces the bear at (106, 300): forward is -x. Attack 10, defence 4.
// clang-format off
const Timeline kPaths[] = {
    // It retches, swaying 20 to and fro five times, then sprays; it attacks with whatever attack
    // point it had, standing at home.
    {"beam", kBeam, 1.3f, 3.3f, -1, -1, 3.3f, true,
     {{0.35f, {520, 300}}, {0.4f, {510, 300}}, {0.45f, {520, 300}}, {0.5f, {530, 300}},
      {1.2f, {510, 300}}, {1.3f, {530, 300}}, {2.0f, {530, 300}}},
     {"おぅっぷ", "オェええええええ"}},
    // Sideways, a run-up backwards, 1000 across the field through the bear and a quick 800 back.
    // The attack point stays set.
    {"rocket", kRocket, 1.1f, 1.9f, 21, 21, 2.3f, true,
     {{0.35f, {530, 300}, 0, -45}, {0.5f, {530, 300}, 0, -90}, {0.75f, {630, 300}, 0, -90},
      {1.0f, {730, 300}, 0, -90}, {1.5f, {230, 300}, 0, -90}, {1.95f, {130, 300}, 0, -90},
      {2.15f, {530, 300}, 0, -45}},
     {"もう一軒\n行きましょ"}},
    {"cure", kLionCure, 0, 0, -1, -1, 1.5f, false, {{1.0f, {530, 300}}}, {}},
};
// clang-format on

class LionPath : public MaSkill, public ::testing::WithParamInterface<Timeline> {};

TEST_P(LionPath, MovesAttacksAndTalksAtItsSteps) { checkTimeline(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Lion, LionPath, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return caseName(info.param.name); });

// Ten pellets from (dir × 50, 50) in front of it, all made at once and leaving 0.1 s apart,
// fanning down and forward; pellet i is halfway 0.75 s after it leaves.
Volley beamVolley() {
    Volley v{"beam", kBeam, {}, "se_sonorail_magical26.mp3", 1, true};
    for (int i = 0; i < 10; ++i) {
        const float fi = float(i);
        // clang-format off
        v.shots.push_back({1.3f, {480, 350}, 100, 100, 14, true, "particle_marigold.plist", 255, 0, false,
                           fi * 0.1f + 0.75f, {-20, 350 + (fi * 100 - 1000) / 2}, 0.5f, 0});
        // clang-format on
    }
    return v;
}

TEST_F(MaSkill, LionBeamSpraysTenPelletsInAFan) { checkVolley(beamVolley()); }

TEST_F(MaSkill, LionRocketSoundsAsItSetsOff) {
    launchOnMa(kRocket);
    runTo(1.05f);
    EXPECT_EQ(played("se_sonorail_battle_gun04.mp3"), 0);
    runTo(1.15f);
    EXPECT_EQ(played("se_sonorail_battle_gun04.mp3"), 1);
}

TEST_F(MaSkill, LionCureSparklesAtOnceAndHealsAFixedTenLater) {
    ma()->getRefChara()->getDef()->setValue(9);  // no size formula: defence changes nothing
    launchOnMa(kLionCure);
    EXPECT_EQ(countNamed(ma(), "particle_girl_cure.plist"), 1) << "before the first frame";
    checkCure(ma(), ma(), 0, nullptr, 1.5f, 10);
    EXPECT_EQ(played("se_sonorail_onepoint09.mp3"), 0) << "no cure sound";
}

// --- the sea, once -------------------------------------------------------------------------------

TEST_F(MaBattle, LionSeaRisesOnceAtTheStartOfTheBattle) {
    checkSceneryOnce<RefStampLionSea>("malion", 5001, 5005);
}

// --- on the bear's side ---------------------------------------------------------------------------

TEST_F(MaSkill, AnAllyLionSpraysForwardAtTheEnemy) {
    const int maHp = hp(ma());
    GO_Chara* ally = summonAlly("malion", 6);
    ASSERT_NE(ally, nullptr);
    const Vec2 start = ally->getPosition();
    run(0.35f);
    EXPECT_NEAR(ally->getPositionX(), start.x + 10, kAt) << "sways forward first: +x on this side";
    run(1.0f);
    Node* layer = battle()->getLayerManager()->getChildByTag(SC_Main::kLayerProjectile);
    ASSERT_EQ(layer->getChildren().size(), 10u);
    auto* first = dynamic_cast<GameObject*>(layer->getChildren().front().get());
    auto* last = dynamic_cast<GameObject*>(layer->getChildren().back().get());
    ASSERT_TRUE(first && last);
    // The last one still waits to leave from where the ally was; an ally bobs on during its skill.
    EXPECT_NEAR(last->getPositionX(), start.x + 50, kAt);
    EXPECT_NEAR(last->getPositionY(), kBearHome.y + 50, 30);
    for (GameObject* pellet : {first, last}) {
        EXPECT_EQ(pellet->getOwnChara(), ally);
        EXPECT_EQ(pellet->getDestChara(), ma());
        EXPECT_EQ(pellet->getAttackPoint(), 9) << "AP(3, 1.0, 1.1) with the ally's attack 6";
    }
    run(0.7f);  // the first one is halfway
    EXPECT_NEAR(first->getPositionX(), start.x + 50 + 500, 20) << "forward is +x";
    EXPECT_NEAR(first->getPositionY(), kBearHome.y + 50 - 500, 40);
    run(1.0f);
    EXPECT_LT(hp(ma()), maHp);
}

}  // namespace
}  // namespace bb::test
