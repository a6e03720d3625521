// The skills of the island of madagascar and its residents: the turtle, the lizard, the owl,
// the monkey and the island itself, played by a Ma and by a Ma fighting on the bear's side.
#include <gtest/gtest.h>

#include "MaSkillBattle.h"
#include "game/stamps/RefStampMadagascar.h"

namespace bb::test {
namespace {

inline constexpr Maker kTurtleGuard = makeStamp<RefStampMadagascarHoshiGameGuard>;
inline constexpr Maker kTurtlePress = makeStamp<RefStampMadagascarHoshiGamePress>;
inline constexpr Maker kLizardJump = makeStamp<RefStampMadagascarLizardJump>;
inline constexpr Maker kLizardAttack = makeStamp<RefStampMadagascarLizardAttack>;
inline constexpr Maker kLizard3Way = makeStamp<RefStampMadagascarLizard3Way>;
inline constexpr Maker kLizardMagan = makeStamp<RefStampMadagascarLizardMagan>;
inline constexpr Maker kOwlDive = makeStamp<RefStampMadagascarMenhukurouFall>;
inline constexpr Maker kTyphoon = makeStamp<RefStampMadagascarTyphoon>;
inline constexpr Maker kTyphoonAttack = makeStamp<RefStampMadagascarTyphoonAttack>;
inline constexpr Maker kNectar = makeStamp<RefStampMadazaruCure>;

// --- the actor's own path ---------------------------------------------------------------------
// The Ma stands at (530, 300) and faces the bear at (106, 300): forward is -x. Attack 10, defence 4.

// clang-format off
const Timeline kPaths[] = {
    // The press leaps to where the bear stood, upside down, drops on it and stops hurting
    // before it walks home and on out of the way, still in its attacking state.
    {"turtle press", kTurtlePress, 2.0f, 2.9f, 23, 0, 2.9f, true,
     {{0.75f, {530, 275}}, {1.25f, {318, 625}}, {1.5f, {106, 800}}, {1.65f, {106, 800}, 90},
      {2.15f, {106, 500}, 180}, {2.45f, {318, 250}, 180}, {2.75f, {780, 300}, 180}},
     {"ガメガメガメ・・・"}},
    {"turtle guard", kTurtleGuard, 0, 0, -1, -1, 5.5f, false,
     {{0.3f, {530, 300}}, {0.35f, {580, 300}}, {0.45f, {580, 300}}, {0.5f, {530, 300}}, {5.4f, {530, 300}}},
     {}},
    {"lizard jump", kLizardJump, 0, 0, -1, -1, 1.0f, false,
     {{0.25f, {530, 525}}, {0.5f, {530, 600}}, {0.9f, {530, 408}}}, {}},
    // Its attack point is its defence's: CP(10, 1.0, 1.1) = 14, where AP would be 21.
    {"lizard attack", kLizardAttack, 0.5f, 1.1f, 14, 0, 1.1f, true,
     {{0.15f, {530, 400}}, {0.65f, {330, 300}}, {0.8f, {130, 300}}, {0.95f, {330, 300}}},
     {"ミツメェ！！"}},
    // The dive's curve and its last crossing are fixed places of the field, not mirrored.
    {"owl dive", kOwlDive, 0.9f, 2.1f, 25, 0, 2.1f, true,
     {{0.65f, {530, 550}}, {1.0f, {530, 800}}, {1.35f, {333.75f, 225}}, {1.6f, {100, 1000}},
      {1.7f, {550, 1000}}, {1.95f, {765, 650}}},
     {}},
    {"lizard 3way", kLizard3Way, 0, 0, -1, -1, 1.4f, true, {{1.0f, {530, 300}}}, {"3Way"}},
    {"lizard evil eye", kLizardMagan, 0, 0, -1, -1, 1.3f, true, {{1.0f, {530, 300}}},
     {"ミツメェ！！", "封印されたクマ！？"}},
    {"giant cyclone", kTyphoon, 0, 0, -1, -1, 2.0f, false,
     {{0.5f, {530, 300}}, {0.75f, {530, 300}, 0, -540}, {1.25f, {530, 300}, 0, -1620},
      {1.75f, {530, 300}, 0, -2160}},
     {"巨大サイクロンを\n発生させてみましょう"}},
    {"passing cyclone", kTyphoonAttack, 0, 0, -1, -1, 2.0f, true,
     {{0.75f, {530, 300}, 0, -360}, {1.25f, {530, 300}, 0, -1080}, {1.75f, {530, 300}, 0, -1440}},
     {"サイクロンが通過します"}},
    {"nectar", kNectar, 0, 0, -1, -1, 0.85f, false, {{0.45f, {530, 400}}, {0.7f, {530, 300}}}, {}},
};
// clang-format on

class MadagascarPath : public MaSkill, public ::testing::WithParamInterface<Timeline> {};

TEST_P(MadagascarPath, MovesAttacksAndTalksAtItsSteps) { checkTimeline(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Madagascar, MadagascarPath, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return caseName(info.param.name); });

// --- what it throws ---------------------------------------------------------------------------

// clang-format off
const Volley kVolleys[] = {
    // A rising and a falling beam together, then a level one; only the level one meets the bear.
    {"lizard 3way", kLizard3Way,
     {{0.8f, {530, 300}, 200, 20, 23, false, "shape", 100, 0.1f, false, 0.25f, {30, 800}, 1.05f, 45},
      {0.8f, {530, 300}, 200, 20, 23, false, "shape", 100, 0.1f, false, 0.25f, {30, -200}, 1.05f, -45},
      {1.1f, {530, 300}, 200, 20, 23, false, "shape", 100, 0.1f, false, 0.25f, {30, 300}, 1.05f, 0}},
     "se_sonorail_battle02.mp3", 3, true},
    // The eye swells, then shrinks onto the bear's place; it has no hit box on the way.
    {"lizard evil eye", kLizardMagan,
     {{0.3f, {530, 300}, 0, 0, 12, false, "shape", 100, 1, true, 0.45f, {318, 300}, 5.5f, 0}},
     "se_sonorail_battle02.mp3", 1, true},
    // It settles over (320, 700) and blows there; the bear at home is out of its reach.
    {"giant cyclone", kTyphoon,
     {{1.0f, {530, 300}, 250, 250, 16, true, "ef_typhoon.png", 150, 0, false, 0.25f, {425, 500}, 1, -540}},
     "se_sonorail_magical26.mp3", 1, false},
    {"passing cyclone", kTyphoonAttack,
     {{1.0f, {530, 300}, 200, 200, 18, true, "ef_typhoon.png", 200, 0, false, 1.0f, {30, 300}, 1.25f, -540}},
     "se_sonorail_magical26.mp3", 1, true},
};
// clang-format on

class MadagascarVolley : public MaSkill, public ::testing::WithParamInterface<Volley> {};

TEST_P(MadagascarVolley, ThrowsItsProjectilesAtTheirMoments) { checkVolley(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Madagascar, MadagascarVolley, ::testing::ValuesIn(kVolleys),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(MaSkill, LizardChargeGlowsInFrontOfItBeforeTheBeams) {
    launchOnMa(kLizard3Way);
    runTo(0.3f + kFrame);
    ASSERT_EQ(countNamed(ma(), "particle_magenta.plist"), 1);
    Node* glow = ma()->getChildren().back().get();
    EXPECT_EQ(glow->getPosition(), (Vec2{-100, 0})) << "in front: towards the bear";
    runTo(0.5f);
    EXPECT_NEAR(glow->getScale(), 1.5f, 0.01f);
    runTo(0.7f);
    EXPECT_NEAR(glow->getScale(), 3.0f, 0.01f);
    runTo(0.75f);
    EXPECT_NEAR(glow->getScale(), 1.5f, 0.01f);
    runTo(0.85f);
    EXPECT_EQ(countNamed(ma(), "particle_magenta.plist"), 0) << "gone before the beams";
}

TEST_F(MaSkill, GiantCycloneHoversThreeSecondsAndHurtsOnlyNearItsPoint) {
    struct Case {
        Vec2 bear;
        bool hurt;
    };
    // Its box reaches 250 each way from (320, 700); on its way there it passes high above home.
    for (const Case c :
         {Case{kBearHome, false}, Case{{320, 500}, true}, Case{{320, 940}, true}, Case{{320, 960}, false}}) {
        const int before = hp(bear());
        launchOnMa(kTyphoon);
        bear()->setPosition(c.bear);
        runTo(1.6f);
        ASSERT_EQ(seen.size(), 1u);
        GameObject* cyclone = seen[0].object.get();
        ASSERT_NE(cyclone, nullptr);
        EXPECT_NEAR(cyclone->getPositionX(), 320, kAt);
        EXPECT_NEAR(cyclone->getPositionY(), 700, kAt);
        runTo(4.5f);
        ASSERT_NE(seen[0].object.get(), nullptr);
        EXPECT_NEAR(cyclone->getPositionX(), 320, kAt) << "still over its point";
        EXPECT_EQ(played("se_sonorail_explosion06.mp3"), 3);
        runTo(4.9f);
        EXPECT_EQ(seen[0].object.get(), nullptr) << "gone after 3.8 s";
        EXPECT_EQ(hp(bear()) < before, c.hurt) << "bear at " << c.bear.x << ", " << c.bear.y;
    }
}

TEST_F(MaSkill, EvilEyeHitsAndSealsOnlyOnceItHasArrived) {
    GO_Chara* target = bear();
    const int before = hp(target);
    launchOnMa(kLizardMagan);
    runTo(0.85f);
    ASSERT_EQ(seen.size(), 1u);
    GameObject* eye = seen[0].object.get();
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->getHitWidth(), 0);
    EXPECT_EQ(hp(target), before);
    EXPECT_EQ(buffOf(target, BUFF_SEAL), nullptr);
    runTo(0.95f);
    EXPECT_EQ(eye->getHitWidth(), 200);
    EXPECT_EQ(eye->getHitHeight(), 200);
    EXPECT_LT(hp(target), before);
    RefBuff* seal = buffOf(target, BUFF_SEAL);
    ASSERT_NE(seal, nullptr);
    EXPECT_EQ(seal->getCnt(), 5);
    EXPECT_FLOAT_EQ(seal->getTimer()->getLimitTimer(), 1.0f);
    const auto& stamps = target->getRefChara()->getCmdStampList();
    ASSERT_LT(size_t(seal->getIndex()), stamps.size());
    EXPECT_EQ(stamps[size_t(seal->getIndex())]->getState(), STAMP_SEALED);
}

TEST_F(MaSkill, EvilEyeAimsWhereTheBearWasAndMissesItOnceItHasMoved) {
    launchOnMa(kLizardMagan);
    runTo(0.5f);  // the eye was made at 0.3 s
    bear()->setPosition({106, 700});
    runTo(1.3f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(buffOf(bear(), BUFF_SEAL), nullptr);
    EXPECT_EQ(hp(bear()), 9999);
}

TEST_F(MaSkill, TurtleGuardGivesItselfDefenceUpAfterItsStep) {
    launchOnMa(kTurtleGuard);
    runTo(0.45f);
    EXPECT_EQ(buffOf(ma(), BUFF_DEF_UP), nullptr);
    runTo(0.55f);
    RefBuff* up = buffOf(ma(), BUFF_DEF_UP);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->getCnt(), 5);
    EXPECT_FLOAT_EQ(up->getTimer()->getLimitTimer(), 1.0f);
    EXPECT_EQ(buffOf(bear(), BUFF_DEF_UP), nullptr);
}

TEST_F(MaSkill, NectarHealsTheMonkeyByItsDefence) {
    ma()->getRefChara()->getAtk()->setValue(50);  // the heal reads defence, not attack
    launchOnMa(kNectar);
    checkCure(ma(), ma(), 0.6f, "se_sonorail_onepoint09.mp3", 0.85f, 9);
}

// --- the island's scenery, once ------------------------------------------------------------------

TEST_F(MaBattle, IslandSceneryTakesOverOnceAtTheStartOfTheBattle) {
    checkSceneryOnce<RefStampMadagascarWorld>("madagascar", 5000, 5003);
}

// --- on the bear's side ---------------------------------------------------------------------------

TEST_F(MaSkill, AnAllyTurtleStepsBackFromTheEnemyAndItsDefenceUpGoesToTheBear) {
    GO_Chara* ally = summonAlly("madahoshigame", 6);
    ASSERT_NE(ally, nullptr);
    const float start = ally->getPositionX();
    run(0.35f);
    EXPECT_NEAR(ally->getPositionX(), start - 50, kAt) << "back is -x on the bear's side";
    run(0.2f);
    RefBuff* up = buffOf(bear(), BUFF_DEF_UP);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->getCnt(), 5);
    EXPECT_EQ(buffOf(ally, BUFF_DEF_UP), nullptr);
}

TEST_F(MaSkill, AnAllyMonkeyHealsTheBearByItsOwnDefence) {
    bear()->getRefChara()->getHp()->setMax(200);
    bear()->getRefChara()->getHp()->setValue(100);
    GO_Chara* ally = summonAlly("madazaru", 6);  // its defence: the bear's ma
    ASSERT_NE(ally, nullptr);
    run(0.8f);
    EXPECT_EQ(hp(bear()), 100);
    run(0.1f);
    EXPECT_EQ(hp(bear()), 111) << "CP(5, 2.0, 1.0) with defence 6";
}

TEST_F(MaSkill, AnAllyLizardsEyeFliesAtTheEnemyAndSealsIt) {
    GO_Chara* ally = summonAlly("madalizard", 6);
    ASSERT_NE(ally, nullptr);
    run(0.3f + kJustAfter);
    Node* layer = battle()->getLayerManager()->getChildByTag(SC_Main::kLayerProjectile);
    ASSERT_EQ(layer->getChildren().size(), 1u);
    auto* eye = dynamic_cast<GameObject*>(layer->getChildren().front().get());
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->getOwnChara(), ally);
    EXPECT_EQ(eye->getDestChara(), ma());
    run(0.6f);
    EXPECT_NE(buffOf(ma(), BUFF_SEAL), nullptr);
    EXPECT_EQ(buffOf(bear(), BUFF_SEAL), nullptr);
}

}  // namespace
}  // namespace bb::test
