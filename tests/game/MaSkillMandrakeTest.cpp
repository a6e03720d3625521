// The mandrake's scream on a two-actor battle: its heaves, its rings and the hit nobody dodges.
#include <gtest/gtest.h>

#include "MaSkillBattle.h"
#include "game/stamps/RefStampMandrake.h"

namespace bb::test {
namespace {

constexpr Maker kScream = makeStamp<RefStampMandrakeScream>;
constexpr const char* kBang = "se_sonorail_explosion05.mp3";

// Three ever higher heaves, then up 500 and the scream at 3.5 s: three rings where it is then.
// clang-format off
const ScriptCase kScreamScript = {
    .name = "scream", .make = kScream,
    .end = 4.5f,
    .poses = {{0.15f, Vec2{0, 25}}, {0.3f, Vec2{0, 0}}, {0.95f, Vec2{0, 50}}, {1.75f, Vec2{0, 75}},
              {2.5f, Vec2{0, 0}}, {3.25f, Vec2{0, 250}}, {3.45f, Vec2{0, 500}}, {4.4f, Vec2{0, 500}}},
    .lines = {"よいしょっ", "よいしょっ", "あとひと息っ", "マあああああ\nあああああ\nああああ！！！！"},
    .sounds = {kBang, kBang, kBang},
    .look = {.picture = "shape", .scale = 0},
    .shots = {{3.5f, {0, 500}}, {3.5f, {0, 500}}, {3.5f, {0, 500}}},
    .hurts = true};
// clang-format on

const ScriptCase kMandrakeScripts[] = {kScreamScript,
                                       onTheBearsSide(kScreamScript, "scream on the bear's side")};

class MandrakeSkill : public MaSkill, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(MandrakeSkill, PlaysItsStepsAtTheirTimes) { playScript(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Mandrake, MandrakeSkill, ::testing::ValuesIn(kMandrakeScripts),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(MaSkill, ScreamRingsSpreadOneAfterAnotherAndBangAsTheyEnd) {
    launch(kScream, 0, true);
    runTo(3.55f);
    ASSERT_EQ(seen.size(), 3u);
    const struct {
        float t;
        float scales[3];
        int bangs;
    } moments[] = {
        {3.65f, {2.5f, 0.83f, 0}, 0},
        {3.75f, {4.17f, 2.5f, 0.83f}, 0},
        {3.85f, {5, 4.17f, 2.5f}, 1},
        {4.05f, {5, 5, 5}, 3},
    };
    for (const auto& m : moments) {
        runTo(m.t);
        EXPECT_EQ(played(kBang), m.bangs) << "t=" << m.t;
        for (int i = 0; i < 3; ++i) {
            const GameObject* ring = seen[i].object.get();
            if (m.bangs > i) {
                EXPECT_EQ(ring, nullptr) << "ring " << i << " gone with its bang";
            } else {
                ASSERT_NE(ring, nullptr);
                EXPECT_NEAR(ring->getScale(), m.scales[i], 0.02f) << "ring " << i << " t=" << m.t;
            }
        }
    }
}

struct PlaceCase {
    const char* name;
    Vec2 place;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

const PlaceCase kPlaces[] = {
    {"at home", {106, 300}},
    {"high in the air", {106, 1000}},
    {"far behind", {-200, 300}},
};

class ScreamReach : public MaSkill, public ::testing::WithParamInterface<PlaceCase> {};

// Attack 33 against defence 10 through the damage rule: 23, plus the bonus of 100 for 9999 hp, plus
// 8 of the spread (the fixture's draw 99 modulo 13); no critical, nothing added.
TEST_P(ScreamReach, HurtsTheBearOnceWithReactionWhereverItStands) {
    launch(kScream, 0, true);
    bear()->setPosition(GetParam().place);
    runTo(3.45f);
    EXPECT_EQ(hp(bear()), 9999);
    runTo(3.55f);
    EXPECT_EQ(hp(bear()), 9999 - 131);
    EXPECT_EQ(bear()->getState(), GO_STATE_DAMAGE);
    runTo(4.6f);
    EXPECT_EQ(hp(bear()), 9999 - 131) << "the rings themselves hit nothing";
}

INSTANTIATE_TEST_SUITE_P(Mandrake, ScreamReach, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return caseName(info.param.name); });

}  // namespace
}  // namespace bb::test
