// The magamo's dive and leek missile on a two-actor battle, checked at the moments they act.
#include <gtest/gtest.h>

#include "MaSkillBattle.h"
#include "game/stamps/RefStampMagamo.h"

namespace bb::test {
namespace {

constexpr Maker kDive = makeStamp<RefStampMagamoAttack>;
constexpr Maker kLeek = makeStamp<RefStampMagamoNegiMissile>;

constexpr const char* kLeekSound = "se_sonorail_battle_gun03.mp3";

// Dip 50, up 300, then straight at the opponent's home (424 away, 250 down) and back.
const std::vector<Pose> kDivePath = {{0.4f, Vec2{0, -25}}, {0.5f, Vec2{0, -50}},    {1.0f, Vec2{0, 250}},
                                     {1.2f, Vec2{0, 250}}, {1.35f, Vec2{212, 125}}, {1.5f, Vec2{424, 0}},
                                     {1.75f, Vec2{212, 0}}};
// Attack 10 on both sides: the dive's point is 10 + 5 + the draw, the leek's (int)(5 + 11).
// clang-format off
// The leek grows and spins on the spot for 0.6 s, draws back 100, waits, then flies 600 in 0.3 s.
const ScriptCase kLeekScript = {
    .name = "leek missile", .make = kLeek,
    .end = 1.7f,
    .lines = {"ここにネギがあるカモ"},
    .sounds = {kLeekSound},
    .look = {.hitWidth = 200, .hitHeight = 100, .ap = 16, .stampId = true, .picture = "ef_negi.png", .scale = 0},
    .shots = {{0.7f, {0, 0}, {{0.6f, {0, 0}}, {0.7f, {-50, 0}}, {0.8f, {-100, 0}}, {1.0f, {-100, 0}},
                              {1.15f, {200, 0}}}}},
    .hurts = true};

const ScriptCase kMagamoScripts[] = {
    {.name = "dive", .make = kDive, .drawMod = 5, .draw = 3,
     .on = 1.2f, .off = 2.0f, .ap = 18, .end = 2.0f,
     .poses = kDivePath,
     .hurts = true},
    {.name = "dive on the bear's side", .make = kDive, .byMa = false, .drawMod = 5, .draw = 0,
     .on = 1.2f, .off = 2.0f, .ap = 15, .end = 2.0f,
     .poses = kDivePath,
     .hurts = true},
    kLeekScript,
    onTheBearsSide(kLeekScript, "leek missile on the bear's side"),
};
// clang-format on

class MagamoSkill : public MaSkill, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(MagamoSkill, PlaysItsStepsAtTheirTimes) { playScript(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Magamo, MagamoSkill, ::testing::ValuesIn(kMagamoScripts),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(MaSkill, DiveOfAMagamoWithAttackFiveHitsWithTenToFourteen) {
    ma()->getRefChara()->getAtk()->setValue(5);
    for (int r = 0; r < 5; ++r) {
        seedNextDraw(5, r);
        launch(kDive, 0, true);
        runTo(1.25f);
        EXPECT_EQ(ma()->getAttackPoint(), 10 + r) << "draw " << r;
        runTo(2.5f);
    }
}

TEST_F(MaSkill, LeekSpinsOnceAndIsGoneAfterItsThrow) {
    launch(kLeek, 0, true);
    runTo(0.85f);
    ASSERT_EQ(seen.size(), 1u);
    const WeakPtr<GameObject> leek = seen[0].object;
    EXPECT_NEAR(leek->getScale(), 0.5f, 0.01f) << "halfway grown";
    EXPECT_NEAR(leek->getRotation(), 0, 0.5f);
    runTo(1.15f);
    EXPECT_NEAR(leek->getRotation(), 180, 0.5f) << "halfway round";
    runTo(2.05f);
    EXPECT_FALSE(leek) << "removed at the end of its flight";
}

}  // namespace
}  // namespace bb::test
