// The marimo's roll, photosynthesis, growth and its lake scenery once per battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MaSkillBattle.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SC_Main.h"
#include "game/battle/StampLineView.h"
#include "game/stamps/RefStampMarimo.h"

namespace bb::test {
namespace {

constexpr Maker kRoll = makeStamp<RefStampMarimoAttack>;
constexpr Maker kCure = makeStamp<RefStampMarimoCure>;
constexpr Maker kGuard = makeStamp<RefStampMarimoGuard>;

// The roll goes left and back whichever side plays it: from the Ma's home it reaches the bear,
// from the bear's it runs away from the Ma. AP(10, 10.0, 1.2) at attack 10 is 22.
TEST_F(MaSkill, MarimoRollGoesLeftAndBackOnEitherSide) {
    // clang-format off
    // The attack point is not set back after the roll.
    const ScriptCase roll = {.name = "roll", .make = kRoll, .on = 1.75f, .off = 2.25f, .ap = 22, .apAfter = 22,
                             .end = 3.25f,
                             .poses = {{0.5f, Vec2{0, 200}}, {1.0f, Vec2{0, 400}}, {1.5f, Vec2{0, 133.33f}},
                                       {2.0f, Vec2{-200, 0}}, {2.25f, Vec2{-400, 0}}, {2.75f, Vec2{-200, 0}}},
                             .mirrored = false, .hurts = true};
    // clang-format on
    playScript(roll);
    // With mirroring off, (-400, 0) leads left from the bear's home too, while the Ma stands to
    // the right, so the same path and attack point must leave the opponent unhurt.
    ScriptCase away = onTheBearsSide(roll, "roll from the bear's side");
    away.hurts = false;
    playScript(away);
}

TEST_F(MaSkill, MarimoRollSpinsThePictureBackwardsOnTheWayOut) {
    launch(kRoll, 0, true);
    Sprite* picture = ma()->getSpChara();
    // Angles are compared as running totals, so -1080 means three full turns and not 0. The
    // picture shows it at 2.0 s on the way out and at 2.75 s on the way back, both times 200 from
    // home.
    const std::pair<float, float> angles[] = {{1.0f, 0}, {1.5f, -480}, {2.0f, -1080}, {2.75f, -1080}};
    for (const auto& [t, angle] : angles) {
        runTo(t);
        EXPECT_NEAR(picture->getRotation(), angle, 0.5f) << "t=" << t;
    }
}

TEST_F(MaSkill, MarimoPhotosynthesisHealsAfterItsLongSpin) {
    for (const bool byMa : {true, false}) {
        SCOPED_TRACE(byMa ? "by the Ma" : "by an ally");
        GO_Chara* actor = actorOf(byMa);
        RefChara* chara = actor->getRefChara();
        chara->getHp()->setMax(200);
        chara->getHp()->setValue(100);
        // Counted from here, as lines of the first round may still be in the list during the
        // second.
        const size_t before = lines().size();
        RefStamp& cure = launch(kCure, 0, byMa);
        runTo(0.55f);
        EXPECT_EQ(lines().size(), before + 1);
        EXPECT_EQ(lines().back(), "葉緑体がうずくマリ");
        // The heal, its sound and the end of the skill all fall between 2.45 and 2.55 s. The cure
        // gives 50 + 10 * 1.5 = 65, which fits under the maximum of 200, so no cap blurs the
        // amount.
        runTo(2.45f);
        EXPECT_EQ(hp(actor), 100);
        EXPECT_EQ(played("se_sonorail_onepoint09.mp3"), 0);
        EXPECT_TRUE(cure.getPlaying());
        runTo(2.55f);
        EXPECT_EQ(hp(actor), 165) << "CP(50, 1.0, 1.5) at defence 10";
        EXPECT_EQ(played("se_sonorail_onepoint09.mp3"), 1);
        EXPECT_FALSE(cure.getPlaying());
        // The actor is the opponent in the next round, so it is not left with the lowered hp.
        chara->getHp()->setMax(9999);
        chara->getHp()->setValue(9999);
    }
}

// The wanted values hold after all the uses, and the scale is the factor against the base scale
// before the first one: two uses give 1.2 * 1.2 = 1.44.
struct GrowthCase {
    const char* name;
    int uses;
    int atkMax, atk;  // before
    int wantMax, want;
    float scale;  // of the base scale
};

// A use adds 5 to both the attack and its maximum. In the last row 99998 + 5 and 99997 + 5 both
// pass the limit and end at 99999, yet the scale still grows by 1.2.
const GrowthCase kGrowths[] = {
    {"once", 1, 30, 10, 35, 15, 1.2f},
    {"twice adds up", 2, 30, 10, 40, 20, 1.44f},
    {"stops at the limit", 1, 99998, 99997, 99999, 99999, 1.2f},
};

class MarimoGrowth : public MaSkill, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(MarimoGrowth, RaisesAttackAndBaseScaleOnTheRecordForTheRestOfTheBattle) {
    const GrowthCase& c = GetParam();
    RefChara* chara = ma()->getRefChara();
    chara->getAtk()->setMax(c.atkMax);
    chara->getAtk()->setValue(c.atk);
    const float base = chara->getBaseScale();
    for (int use = 0; use < c.uses; ++use) {
        const size_t before = lines().size();
        const int particles = countNamed(ma(), "particle_marimo.plist");  // an earlier one may still burn
        RefStamp& guard = launch(kGuard, 0, true);
        runTo(0.55f);
        EXPECT_EQ(played("se_sonorail_explosion06.mp3"), 1);
        EXPECT_EQ(countNamed(ma(), "particle_marimo.plist"), particles + 1);
        runTo(0.8f);
        EXPECT_NEAR(ma()->getScale(), chara->getBaseScale() * 1.2f, 1e-3f) << "pulsing";
        runTo(1.95f);
        EXPECT_EQ(played("se_sonorail_explosion06.mp3"), 2);
        runTo(2.15f);
        // The points of earlier uses are in, those of the current one are not: 10 + 5 * 1 = 15
        // during the second use. The row at the limit has a single use, so the cap never enters
        // this sum.
        EXPECT_EQ(chara->getAtk()->getValue(), c.atk + 5 * use) << "grows only at the end";
        runTo(2.25f);
        EXPECT_FALSE(guard.getPlaying());
        // Begin and end must belong to the same vector, so the list is taken once; starting at the
        // earlier size leaves out the lines of a previous use.
        const std::vector<std::string> all = lines();
        EXPECT_EQ(
            linesAmong({all.begin() + long(before), all.end()}, {"まりまりまり・・・", "攻撃力アップまり！"}),
            (std::vector<std::string>{"まりまりまり・・・", "攻撃力アップまり！"}));
        runTo(2.4f);
        EXPECT_NEAR(ma()->getScale(), chara->getBaseScale(), 1e-3f) << "the reset uses the new base scale";
    }
    EXPECT_EQ(chara->getAtk()->getMax(), c.wantMax);
    EXPECT_EQ(chara->getAtk()->getValue(), c.want);
    EXPECT_NEAR(chara->getBaseScale(), base * c.scale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Growth, MarimoGrowth, ::testing::ValuesIn(kGrowths),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(MaSkill, AkancoBringsTheLakeSceneryOnceABattle) {
    RefPtr<RefStamp> akanco = makeStamp<RefStampMarimoAkanco>();
    LayerManager* scenery = battle()->getStampLineView()->getBgBase();
    ASSERT_NE(scenery, nullptr);
    ASSERT_EQ(scenery->getChildByTag(5000), nullptr);
    // Asking uses up the one chance, so the first answer is asserted and the second must be a
    // refusal. The scenery is then started directly through playAutoStamp; the playing flag is set
    // by hand first, so that its later fall to false shows that the stamp ended by itself.
    ASSERT_TRUE(akanco->doAutoStampPlay(battle(), ma()));
    EXPECT_FALSE(akanco->doAutoStampPlay(battle(), ma())) << "once per battle";
    akanco->setPlaying(true);
    akanco->playAutoStamp(battle(), ma());
    runTo(0.25f);
    EXPECT_EQ(scenery->getChildByTag(5000), nullptr);
    EXPECT_TRUE(akanco->getPlaying());
    runTo(0.35f);
    EXPECT_NE(scenery->getChildByTag(5000), nullptr) << "the lake's base layer";
    EXPECT_FALSE(akanco->getPlaying());
}

}  // namespace
}  // namespace bb::test
