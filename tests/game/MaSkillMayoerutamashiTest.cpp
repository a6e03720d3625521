// The wandering soul's flight through three random places on a two-actor battle.
#include <gtest/gtest.h>

#include "MaSkillBattle.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "game/stamps/RefStampMayoerutamashi.h"

namespace bb::test {
namespace {

constexpr Maker kWander = makeStamp<RefStampMayoerutamashiAttack>;
constexpr const char* kWail = "se_sonorail_magical26.mp3";

// Fades to 100 before the flight and back to full after it. Whether the flight crosses the opponent
// depends on the places drawn, so the hurt is not checked here. Attack 10: (int)(10 + 15).
// clang-format off
const ScriptCase kWanderScript = {
    .name = "wandering soul", .make = kWander,
    .on = 1.1f, .off = 2.9f, .ap = 25, .apAfter = 25, .end = 3.2f,
    .poses = {{0.8f, {}, {}, {}, {}, 255}, {0.95f, {}, {}, {}, {}, 178}, {1.1f, {}, {}, {}, {}, 100},
              {2.6f, {}, {}, {}, {}, 100}, {2.75f, {}, {}, {}, {}, 178}, {2.9f, {}, {}, {}, {}, 255}},
    .lines = {"ひひひ・・・"},
    .sounds = {kWail, kWail},
    .hurts = std::nullopt};
// clang-format on

const ScriptCase kWanderScripts[] = {kWanderScript,
                                     onTheBearsSide(kWanderScript, "wandering soul on the bear's side")};

class WanderSkill : public MaSkill, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(WanderSkill, PlaysItsStepsAtTheirTimes) { playScript(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Mayoerutamashi, WanderSkill, ::testing::ValuesIn(kWanderScripts),
                         [](const auto& info) { return caseName(info.param.name); });

// Played by the madani, or by the bear's side: the places are places of the field, not mirrored.
class WanderRoute : public MaSkill, public ::testing::WithParamInterface<bool> {};

TEST_P(WanderRoute, FliesThroughThreePlacesDrawnAtLaunchAndHome) {
    const bool byMa = GetParam();
    constexpr int64_t kSeed = 20240601;
    Rand48 probe;
    probe.seed(kSeed);
    Vec2 places[3];
    for (Vec2& p : places) {
        p.x = static_cast<float>(probe.next() % 440 + 100);
        p.y = static_cast<float>(probe.next() % 400 + 250);
    }
    GO_Chara* actor = actorOf(byMa);
    const Vec2 home = actor->getFirstPosi();
    if (!byMa) ma()->getRefChara()->getCmdStampList().clear();  // no thinking draws in between
    Services::rand48().seed(kSeed);
    launch(kWander, 0, byMa);
    const struct {
        float t;
        Vec2 at;
    } route[] = {
        {1.1f, home},      {1.35f, (home + places[0]) * 0.5f},      {1.6f, places[0]},
        {2.1f, places[1]}, {2.35f, (places[1] + places[2]) * 0.5f}, {2.6f, places[2]},
        {2.9f, places[2]}, {3.05f, (places[2] + home) * 0.5f},
    };
    for (const auto& r : route) {
        runTo(r.t);
        EXPECT_NEAR(actor->getPositionX(), r.at.x, 0.5f) << "t=" << r.t;
        EXPECT_NEAR(actor->getPositionY(), r.at.y, 0.5f) << "t=" << r.t;
    }
    for (const Vec2& p : places) {
        EXPECT_TRUE(p.x >= 100 && p.x < 540 && p.y >= 250 && p.y < 650) << p.x << ", " << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Mayoerutamashi, WanderRoute, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByMa" : "OnTheBearsSide"; });

}  // namespace
}  // namespace bb::test
