// The matatabi's scent and the mantikan's short-leg kick on a two-actor battle.
#include <gtest/gtest.h>

#include "MaSkillBattle.h"
#include "game/stamps/RefStampMantikan.h"
#include "game/stamps/RefStampMatatabi.h"

namespace bb::test {
namespace {

constexpr Maker kScent = makeStamp<RefStampMatatabiAttack>;
constexpr Maker kKick = makeStamp<RefStampMantikanKick>;

// The scent goes through the opponent's spot, 424 away, to twice the distance in 1 s.
const std::vector<Shot> kScentShot = {{0.5f, {0, 0}, {{0.25f, {212, 0}}, {0.5f, {424, 0}}}}};
const ShotLook kScentLook = {.hitWidth = 150,
                             .hitHeight = 150,
                             .ap = 15,
                             .picture = "particle_magenta.plist",
                             .scale = 0.1f,
                             .buff = true};

// Lies down, slides under the opponent's home, stamps three times, gets up and goes home.
std::vector<Pose> kickPath(float legs) {
    return {{0.45f, {}, {}, legs / 2}, {0.6f, {}, {}, legs},      {0.95f, Vec2{212, 0}},
            {1.1f, Vec2{424, 0}},      {1.15f, Vec2{424, 25}},    {1.2f, Vec2{424, 50}},
            {1.7f, Vec2{424, 0}},      {1.85f, {}, {}, legs / 2}, {2.0f, Vec2{424, 0}, {}, 0},
            {2.15f, Vec2{212, 0}}};
}

// Attack 10 on both sides: the scent hits with (int)(5 + 10), the kick with (int)(5 + 14).
// clang-format off
const ScriptCase kMatatabiScripts[] = {
    {.name = "scent", .make = kScent, .drawMod = 2, .draw = 1,
     .end = 1.8f,
     .poses = {{0.65f, {}, 180}, {0.8f, {}, 360}},
     .lines = {"猫以外もいける！"},
     .sounds = {"se_sonorail_battle02.mp3"},
     .look = kScentLook,
     .shots = kScentShot,
     .hurts = true},
    {.name = "scent on the bear's side", .make = kScent, .byMa = false, .drawMod = 2, .draw = 0,
     .end = 1.8f,
     .lines = {"猫以外もいける！"},
     .sounds = {"se_sonorail_battle02.mp3"},
     .look = kScentLook,
     .shots = kScentShot,
     .hurts = true},
    // The legs point at the opponent: the picture turns 90 for the Ma, -90 on the bear's side.
    {.name = "short-leg kick", .make = kKick,
     .on = 0.8f, .off = 1.7f, .ap = 19, .apAfter = 19, .end = 2.3f,
     .poses = kickPath(90),
     .lines = {"みてくださいこの足"},
     .hurts = true},
    {.name = "short-leg kick on the bear's side", .make = kKick, .byMa = false,
     .on = 0.8f, .off = 1.7f, .ap = 19, .apAfter = 19, .end = 2.3f,
     .poses = kickPath(-90),
     .lines = {"みてくださいこの足"},
     .hurts = true},
};
// clang-format on

class MatatabiSkill : public MaSkill, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(MatatabiSkill, PlaysItsStepsAtTheirTimes) { playScript(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Matatabi, MatatabiSkill, ::testing::ValuesIn(kMatatabiScripts),
                         [](const auto& info) { return caseName(info.param.name); });

struct ScentCase {
    const char* name;
    int draw;  // modulo 2
    BuffType given, notGiven;
    const char* line;  // what the bear's side hears
};

void PrintTo(const ScentCase& c, std::ostream* os) { *os << c.name; }

const ScentCase kScents[] = {
    {"odd draw cheers up", 1, BUFF_ATK_UP, BUFF_SLEEP, "攻撃力UP！"},
    {"even draw sends to sleep", 0, BUFF_SLEEP, BUFF_ATK_UP, "ね、ねむぅいい！"},
};

class ScentBuff : public MaSkill, public ::testing::WithParamInterface<ScentCase> {};

TEST_P(ScentBuff, WhoeverTheScentHitsGetsItsBuffForFiveTicks) {
    const ScentCase& c = GetParam();
    seedNextDraw(2, c.draw);
    launch(kScent, 0, true);
    runTo(1.6f);
    const RefBuff* buff = buffOf(bear(), c.given);
    ASSERT_NE(buff, nullptr);
    EXPECT_FLOAT_EQ(buff->getTimer()->getLimitTimer(), 1.0f);
    EXPECT_EQ(buff->getCnt(), 5) << "no tick yet, 0.8 s after the hit";
    EXPECT_EQ(buffOf(bear(), c.notGiven), nullptr);
    EXPECT_EQ(buffOf(ma(), c.given), nullptr) << "not the one who released it";
    EXPECT_EQ(countLines(battle(), c.line), 1);
}

INSTANTIATE_TEST_SUITE_P(Matatabi, ScentBuff, ::testing::ValuesIn(kScents),
                         [](const auto& info) { return caseName(info.param.name); });

}  // namespace
}  // namespace bb::test
