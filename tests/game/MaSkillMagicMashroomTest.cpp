// The mushrooms' spinning charge and sleeping-spore trap on a two-actor battle.
#include <gtest/gtest.h>

#include "MaSkillBattle.h"
#include "game/stamps/RefStampMagicMashroom.h"

namespace bb::test {
namespace {

constexpr Maker kCharge = makeStamp<RefStampMagicMashroomAttack>;
constexpr Maker kTrap = makeStamp<RefStampMagicMashroomDream>;

constexpr const char* kSpores = "particle_texture_poison.plist";
constexpr const char* kSporeSound = "se_sonorail_element_water08.mp3";

// Attack 10: the charge hits with (int)(7 + 11).
// clang-format off
// Up 100, the picture turns upside down, down again; then 500 forward, a flip and 500 back.
const ScriptCase kChargeScript = {
    .name = "spinning charge", .make = kCharge,
    .on = 1.2f, .off = 2.3f, .ap = 18, .end = 2.3f,
    .poses = {{0.15f, Vec2{0, 50}}, {0.3f, Vec2{0, 100}, {}, 0}, {0.6f, Vec2{0, 100}, {}, 180}, {0.75f, Vec2{0, 50}},
              {1.35f, Vec2{250, 0}, {}, 180, 1}, {1.6f, Vec2{500, 0}, {}, {}, 0}, {1.7f, Vec2{500, 0}, {}, {}, -1},
              {1.85f, Vec2{250, 0}}, {2.15f, {}, {}, 90}},
    .hurts = true};

// The trap's end is its own sum: the squeezing is done at 1.1 s and the sleep is carried for 5 s,
// so the script ends at 6.1 s. It names no attack window and no hurt, because the trap does
// nothing by itself.
const ScriptCase kMushroomScripts[] = {
    kChargeScript,
    onTheBearsSide(kChargeScript, "spinning charge on the bear's side"),
    // Squeezed and stretched twice, then 5 s carrying the spores' sleep without attacking.
    {.name = "trip trap", .make = kTrap,
     .end = 6.1f, .carries = BUFF_SLEEP,
     .poses = {{0.4f, {}, {}, {}, 0.75f}, {0.5f, {}, {}, {}, 0.5f}, {0.7f, {}, {}, {}, 1}, {0.9f, {}, {}, {}, 0.5f},
               {1.1f, Vec2{0, 0}, {}, {}, 1}, {3.0f, Vec2{0, 0}}},
     .lines = {"とりっぷ\nしようよ！"},
     .sounds = {kSporeSound}},
};
// clang-format on

class MushroomSkill : public MaSkill, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(MushroomSkill, PlaysItsStepsAtTheirTimes) { playScript(GetParam()); }

// gtest accepts only letters, digits and underscores in a parameter's name and needs each one to
// be unique, so names with spaces or apostrophes go through caseName first.
INSTANTIATE_TEST_SUITE_P(Mushroom, MushroomSkill, ::testing::ValuesIn(kMushroomScripts),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(MaSkill, TripTrapPuffsSporesAndCarriesSleepForFiveSeconds) {
    launch(kTrap, 0, true);
    runTo(1.05f);
    // Both checks just before 1.1 s must find nothing; only then do the same lookups at 1.15 s
    // prove that buff and spores arrive together, after the last stretch.
    EXPECT_EQ(ma()->getBuff(), nullptr);
    EXPECT_EQ(ma()->getChildByTag(GO_Chara::kEffectTag), nullptr);
    runTo(1.15f);
    const Node* spores = ma()->getChildByTag(GO_Chara::kEffectTag);
    ASSERT_NE(spores, nullptr);
    EXPECT_EQ(spores->getName(), kSpores);
    EXPECT_EQ(spores->getPosition(), (Vec2{0, 0}));
    const RefBuff* sleep = ma()->getBuff();
    ASSERT_NE(sleep, nullptr);
    EXPECT_EQ(sleep->getBuffType(), BUFF_SLEEP);
    EXPECT_FLOAT_EQ(sleep->getTimer()->getLimitTimer(), 1.0f);
    // Five counts of the 1 s timer make the five seconds. The count is still full here because at
    // most 0.1 s has passed since the buff came.
    EXPECT_EQ(sleep->getCnt(), 5);
    EXPECT_EQ(ma()->getState(), GO_STATE_NORMAL) << "the mushroom itself never attacks";
    runTo(6.2f);
    EXPECT_EQ(buffOf(bear(), BUFF_SLEEP), nullptr) << "nobody touched it, nobody sleeps";
}

TEST_F(MaSkill, TripTrapPutsABearThatPunchesItToSleep) {
    // The trap is started by hand because launch is kept for the bear's punch, and the times given
    // to runTo count from the latest launch. The trap must be marked as playing before its first
    // step.
    RefPtr<RefStamp> trap = kTrap();
    ma()->getRefChara()->getCmdStampList().push_back(trap);
    trap->setPlaying(true);
    trap->playCmdStamp(battle(), ma());
    run(1.5f);
    launch(kPunch, 0);  // the bear's charge reaches the mushroom about 0.7 s later
    runTo(1.2f);
    ASSERT_NE(buffOf(bear(), BUFF_SLEEP), nullptr);
    EXPECT_EQ(buffOf(bear(), BUFF_SLEEP)->getCnt(), 5);
    EXPECT_EQ(countLines(battle(), "ね、ねむぅいい！"), 1);
    for (const auto& own : bear()->getRefChara()->getCmdStampList()) EXPECT_EQ(own->getState(), STAMP_ASLEEP);
}

}  // namespace
}  // namespace bb::test
