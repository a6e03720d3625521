// The snake's poison bite and the mamushigusa's seed machine gun on a two-actor battle.
#include <gtest/gtest.h>

#include "MaSkillBattle.h"
#include "game/stamps/RefStampMamushi.h"

namespace bb::test {
namespace {

constexpr Maker kBite = makeStamp<RefStampMamushiPoison>;
constexpr Maker kSeeds = makeStamp<RefStampMamushigusaSeed>;

constexpr const char* kGun = "se_sonorail_battle_gun04.mp3";

// Back 50, a leap onto the opponent's spot 424 away, and quickly home.
const std::vector<Pose> kBitePath = {{0.65f, Vec2{-25, 0}}, {0.8f, Vec2{-50, 0}}, {1.05f, Vec2{187, 100}},
                                     {1.3f, Vec2{424, 0}},  {1.4f, Vec2{424, 0}}, {1.45f, Vec2{212, 0}}};

// Five seeds at once, each leaving 0.1 s after the one before, 1000 forward and from 200 down to 200 up.
std::vector<Shot> seedShots() {
    std::vector<Shot> shots;
    for (int i = 0; i < 5; ++i) {
        const auto fi = static_cast<float>(i);
        shots.push_back({1.0f, {0, 0}, {{fi * 0.1f + 0.25f, {500, (fi * 100 - 200) / 2}}}});
    }
    return shots;
}
const ShotLook kSeedLook = {.hitWidth = 50, .hitHeight = 50, .ap = 27, .stampId = true, .picture = "shape"};

// Attack 10 on both sides: the bite hits with (int)(7 + 12), the seeds with (int)(14 + 13).
// clang-format off
const ScriptCase kMamushiScripts[] = {
    {.name = "poison bite, draw 7", .make = kBite, .drawMod = 10, .draw = 7,
     .on = 0.8f, .off = 1.5f, .ap = 19, .apAfter = 19, .end = 1.5f, .carries = BUFF_POISON,
     .poses = kBitePath,
     .hurts = true},
    {.name = "poison bite, draw 8", .make = kBite, .drawMod = 10, .draw = 8,
     .on = 0.8f, .off = 1.5f, .ap = 19, .apAfter = 19, .end = 1.5f,
     .poses = kBitePath,
     .hurts = true},
    {.name = "poison bite on the bear's side", .make = kBite, .byMa = false, .drawMod = 10, .draw = 0,
     .on = 0.8f, .off = 1.5f, .ap = 19, .apAfter = 19, .end = 1.5f, .carries = BUFF_POISON,
     .poses = kBitePath,
     .hurts = true},
    // Five hops of 100 on the spot, the seeds, and three turns towards the opponent.
    {.name = "seed machine gun", .make = kSeeds,
     .end = 1.5f,
     .poses = {{0.55f, Vec2{0, 100}}, {0.6f, Vec2{0, 0}}, {0.95f, Vec2{0, 100}}, {1.0f, Vec2{0, 0}, 0},
               {1.25f, {}, -540}, {1.45f, {}, -972}},
     .sounds = {kGun},
     .look = kSeedLook,
     .shots = seedShots(),
     .hurts = true},
    {.name = "seed machine gun on the bear's side", .make = kSeeds, .byMa = false,
     .end = 1.5f,
     .poses = {{0.55f, Vec2{0, 100}}, {1.25f, {}, 540}},
     .sounds = {kGun},
     .look = kSeedLook,
     .shots = seedShots(),
     .hurts = true},
};
// clang-format on

class MamushiSkill : public MaSkill, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(MamushiSkill, PlaysItsStepsAtTheirTimes) { playScript(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Mamushi, MamushiSkill, ::testing::ValuesIn(kMamushiScripts),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(MaSkill, BitePoisonsOnDrawsZeroToSevenOfTen) {
    for (int r = 0; r < 10; ++r) {
        bear()->getRefChara()->removeBuffType(BUFF_POISON);
        seedNextDraw(10, r);
        launch(kBite, 0, true);
        runTo(1.45f);
        const RefBuff* poison = buffOf(bear(), BUFF_POISON);
        EXPECT_EQ(poison != nullptr, r <= 7) << "draw " << r;
        if (poison) {
            EXPECT_FLOAT_EQ(poison->getTimer()->getLimitTimer(), 5.0f);
            EXPECT_EQ(poison->getCnt(), 5);
        }
        runTo(2.2f);
    }
}

}  // namespace
}  // namespace bb::test
