// Malion's skills played by a Ma and on the bear's side, and its sea.
#include <gtest/gtest.h>

#include <vector>

#include "MaSkillBattle.h"
#include "game/stamps/RefStampLion.h"

namespace bb::test {
namespace {

constexpr Maker kBeam = makeStamp<RefStampLionBeam>;
constexpr Maker kRocket = makeStamp<RefStampLionRocket>;
constexpr Maker kLionCure = makeStamp<RefStampLionCure>;

constexpr const char* kSpraySound = "se_sonorail_magical26.mp3";
constexpr const char* kRocketSound = "se_sonorail_battle_gun04.mp3";

// It retches, swaying 20 to and fro five times, then sprays; its body counts as an attack for 2 s
// with whatever attack point it had.
const std::vector<Pose> kRetch = {{0.35f, Vec2{10, 0}}, {0.4f, Vec2{20, 0}}, {0.45f, Vec2{10, 0}},
                                  {0.5f, Vec2{0, 0}},   {1.2f, Vec2{20, 0}}, {1.3f, Vec2{0, 0}}};
const ShotLook kPellet = {.hitWidth = 100,
                          .hitHeight = 100,
                          .ap = 14,
                          .stampId = true,
                          .picture = "particle_marigold.plist",
                          .scale = 0};
// Turned sideways (the picture to dir x 90), a run-up of 200 back, 1000 across the field through the
// opponent, a quick 800 back, and the picture upright again.
std::vector<Pose> rocketPath(float dir) {
    return {{0.35f, Vec2{0, 0}, 0, dir * 45},    {0.5f, Vec2{0, 0}, 0, dir * 90},
            {0.75f, Vec2{-100, 0}, 0, dir * 90}, {1.0f, Vec2{-200, 0}, 0, dir * 90},
            {1.5f, Vec2{300, 0}, 0, dir * 90},   {1.95f, Vec2{400, 0}, 0, dir * 90},
            {2.15f, Vec2{0, 0}, 0, dir * 45}};
}

// Attack and defence 10 on both sides: pellets AP (int)(3 + 11), rocket AP (int)(10 + 11).
// Offsets are from home, x towards the opponent.
// clang-format off
const ScriptCase kLionScripts[] = {
    {.name = "beam", .make = kBeam,
     .on = 1.3f, .off = 3.3f, .end = 3.3f,
     .poses = kRetch, .lines = {"おぅっぷ", "オェええええええ"}, .sounds = {kSpraySound},
     .look = kPellet, .shots = fanShots(1.3f), .hurts = true},
    {.name = "beam on the bear's side", .make = kBeam, .byMa = false,
     .on = 1.3f, .off = 3.3f, .end = 3.3f,
     .poses = kRetch, .lines = {"おぅっぷ", "オェええええええ"}, .sounds = {kSpraySound},
     .look = kPellet, .shots = fanShots(1.3f), .hurts = true},
    // The attack point stays set after the dash.
    {.name = "rocket", .make = kRocket,
     .on = 1.1f, .off = 1.9f, .ap = 21, .apAfter = 21, .end = 2.3f,
     .poses = rocketPath(-1), .lines = {"もう一軒\n行きましょ"}, .sounds = {kRocketSound}, .hurts = true},
    {.name = "rocket on the bear's side", .make = kRocket, .byMa = false,
     .on = 1.1f, .off = 1.9f, .ap = 21, .apAfter = 21, .end = 2.3f,
     .poses = rocketPath(1), .lines = {"もう一軒\n行きましょ"}, .sounds = {kRocketSound}, .hurts = true},
    {.name = "cure", .make = kLionCure, .end = 1.5f, .poses = {{1.0f, Vec2{0, 0}}}},
};
// clang-format on

class LionSkill : public MaSkill, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(LionSkill, PlaysItsStepsAtTheirTimes) { playScript(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Lion, LionSkill, ::testing::ValuesIn(kLionScripts),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(MaSkill, LionRocketSoundsAsItSetsOff) {
    launchOnMa(kRocket);
    runTo(1.05f);
    EXPECT_EQ(played(kRocketSound), 0);
    runTo(1.15f);
    EXPECT_EQ(played(kRocketSound), 1);
}

TEST_F(MaSkill, LionCureSparklesAtOnceAndHealsAFixedTenLater) {
    ma()->getRefChara()->getDef()->setValue(9);  // no size formula: defence changes nothing
    launchOnMa(kLionCure);
    EXPECT_EQ(countNamed(ma(), "particle_girl_cure.plist"), 1) << "before the first frame";
    checkCure(ma(), ma(), 0, nullptr, 1.5f, 10);
    EXPECT_EQ(played("se_sonorail_onepoint09.mp3"), 0) << "no cure sound";
}

// --- the sea, once -------------------------------------------------------------------------------

TEST_F(MaSkill, LionSeaRisesOnceAtTheStartOfTheBattle) {
    checkSceneryOnce<RefStampLionSea>("malion", 5001, 5005);
}

// --- summoned by the bear -------------------------------------------------------------------------

TEST_F(MaSkill, AnAllyLionSpraysForwardAtTheEnemy) {
    const int maHp = hp(ma());
    GO_Chara* ally = summonAlly("malion", 6);
    ASSERT_NE(ally, nullptr);
    const Vec2 start = ally->getPosition();
    run(0.35f);
    EXPECT_NEAR(ally->getPositionX(), start.x + 10, kAt) << "sways forward first: +x on this side";
    run(1.0f);
    const std::vector<GameObject*> pellets = projectiles();
    ASSERT_EQ(pellets.size(), 10u);
    // The last one still waits to leave from where the ally was; an ally bobs on during its skill.
    EXPECT_NEAR(pellets.back()->getPositionX(), start.x + 50, kAt);
    EXPECT_NEAR(pellets.back()->getPositionY(), kBearHome.y + 50, 30);
    for (GameObject* pellet : {pellets.front(), pellets.back()}) {
        EXPECT_EQ(pellet->getOwnChara(), ally);
        EXPECT_EQ(pellet->getDestChara(), ma());
        EXPECT_EQ(pellet->getAttackPoint(), 9) << "AP(3, 1.0, 1.1) with the ally's attack 6";
    }
    GameObject* first = pellets.front();
    run(0.7f);  // the first one is halfway
    EXPECT_NEAR(first->getPositionX(), start.x + 50 + 500, 20) << "forward is +x";
    EXPECT_NEAR(first->getPositionY(), kBearHome.y + 50 - 500, 40);
    run(1.0f);
    EXPECT_LT(hp(ma()), maHp);
}

}  // namespace
}  // namespace bb::test
