// The madani's five skills on a two-actor battle, checked at the moments they act.
#include <gtest/gtest.h>

#include "MaSkillBattle.h"
#include "game/data/StampFactory.h"
#include "game/stamps/RefStampMadani.h"

namespace bb::test {
namespace {

// Runs the five skills through a table of script cases handed to playScript, then looks closer at
// what drain and poison do to the two actors. The closer tests start their own battle steps and
// compare HP and buffs before and after contact. The last one goes through the battle's real
// summoning instead of launching a stamp directly, and follows the ally frame by frame.
constexpr Maker kDrain = makeStamp<RefStampMadaniDrain>;
constexpr Maker kPoison = makeStamp<RefStampMadaniPoison>;
constexpr Maker kBlood = makeStamp<RefStampMadaniBlood>;
constexpr Maker kBloodMissile = makeStamp<RefStampMadaniBloodMissile>;
constexpr Maker kMadaniJump = makeStamp<RefStampMadaniJump>;

constexpr const char* kMagical = "se_sonorail_magical26.mp3";
constexpr const char* kPoisoned = "ど、\n毒ゥううう！？";

// Attack 10 on both sides: drain AP (int)(1 + 11), poison (int)(15 + 13), blood pellets (int)(10 + 12),
// blood missiles (int)(10 + 13).
// clang-format off
const ScriptCase kDrainScript = {
    .name = "drain", .make = kDrain,
    .on = 1.1f, .off = 1.7f, .ap = 12, .absorbs = true, .end = 1.7f,
    .poses = {{0.75f, Vec2{0, 100}}, {1.25f, Vec2{200, 0}}, {1.4f, Vec2{400, 0}}, {1.55f, Vec2{200, 0}}},
    .lines = {"血ぃいいい！"},
    .hurts = true};
// Up 400 and a spin per missile, 200 lower each time.
const ScriptCase kBloodMissileScript = {
    .name = "blood missile", .make = kBloodMissile,
    .end = 2.9f,
    .poses = {{0.65f, Vec2{0, 200}}, {0.8f, Vec2{0, 400}, 0}, {0.95f, {}, -180}, {1.25f, Vec2{0, 300}, -360},
              {1.55f, Vec2{0, 200}, -540}, {2.3f, Vec2{0, 0}, -1080}, {2.75f, Vec2{0, 0}}},
    .lines = {"マダニィィイ！！！"},
    .sounds = {kMagical, kMagical, kMagical},
    .look = {.hitWidth = 80, .hitHeight = 80, .ap = 23, .stampId = true, .picture = "shape"},
    .shots = {{1.1f, {0, 400}, {{0.25f, {500, 0}}}}, {1.7f, {0, 200}, {{0.25f, {500, 0}}}},
              {2.3f, {0, 0}, {{0.25f, {500, 0}}}}},
    .hurts = true};

// Drain and blood missile are declared apart because each is listed twice, the second time through
// onTheBearsSide, so a change to the script reaches both rows. The other skills are listed for the
// Ma only.
const ScriptCase kMadaniScripts[] = {
    kDrainScript,
    onTheBearsSide(kDrainScript, "drain on the bear's side"),
    // Back 50, then a leap onto the opponent's spot, 424 away; the point stays set.
    {.name = "poison leap", .make = kPoison,
     .on = 0.8f, .off = 1.8f, .ap = 28, .apAfter = 28, .absorbs = true, .end = 1.8f, .carries = BUFF_POISON,
     .poses = {{0.65f, Vec2{-25, 0}}, {0.8f, Vec2{-50, 0}}, {1.05f, Vec2{187, 100}}, {1.3f, Vec2{424, 0}},
               {1.5f, Vec2{424, 0}}, {1.65f, Vec2{212, 0}}},
     .hurts = true},
    // Five shivers, then the pellets while its body counts as an attack for 2 s.
    {.name = "blood", .make = kBlood,
     .on = 1.3f, .off = 3.3f, .end = 3.3f,
     .poses = {{0.35f, Vec2{10, 0}}, {0.4f, Vec2{20, 0}}, {0.5f, Vec2{0, 0}}, {1.25f, Vec2{10, 0}}},
     .sounds = {kMagical},
     .look = {.hitWidth = 100, .hitHeight = 100, .ap = 22, .stampId = true, .picture = "shape", .scale = 0},
     .shots = fanShots(1.3f),
     .hurts = true},
    kBloodMissileScript,
    onTheBearsSide(kBloodMissileScript, "blood missile on the bear's side"),
    {.name = "jump", .make = kMadaniJump,
     .end = 1.6f,
     .poses = {{0.6f, Vec2{0, 0}}, {0.85f, Vec2{0, 225}}, {1.1f, Vec2{0, 300}}, {1.35f, Vec2{0, 225}}},
     .lines = {"ぴょおおおん"}},
};
// clang-format on

class MadaniSkill : public MaSkill, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(MadaniSkill, PlaysItsStepsAtTheirTimes) { playScript(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Madani, MadaniSkill, ::testing::ValuesIn(kMadaniScripts),
                         [](const auto& info) { return caseName(info.param.name); });

// Played by the madani, or by the bear's side.
class MadaniDrain : public MaSkill, public ::testing::WithParamInterface<bool> {};

TEST_P(MadaniDrain, HealsItsActorByHalfOfTheHitPlusOne) {
    const bool byMa = GetParam();
    GO_Chara* actor = actorOf(byMa);
    GO_Chara* opponent = opponentOf(byMa);
    // Starts well below the 9999 that the opponent is assumed to have, leaving room for the heal
    // to show in full.
    actor->getRefChara()->getHp()->setValue(5000);
    launch(kDrain, 0, byMa);
    runTo(1.8f);
    const int lost = 9999 - hp(opponent);
    // With no damage there would be nothing to halve. The division below is on integers, so an odd
    // hit rounds down before the one is added: 7 lost gives back 3 + 1 = 4.
    ASSERT_GT(lost, 0);
    EXPECT_EQ(hp(actor) - 5000, lost / 2 + 1);
}

INSTANTIATE_TEST_SUITE_P(Madani, MadaniDrain, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByMa" : "OnTheBearsSide"; });

TEST_F(MaSkill, PoisonLeapPoisonsOnContactAndASecondPoisonIsRefused) {
    launch(kPoison, 0, true);
    // The leap lasts from 0.8 s to 1.3 s, so at 1.0 s the Ma is in the air and carries the poison
    // without having touched the bear. By 1.9 s the stamp has ended.
    runTo(1.0f);
    ASSERT_NE(ma()->getBuff(), nullptr) << "carried during the leap";
    EXPECT_EQ(buffOf(bear(), BUFF_POISON), nullptr) << "not touched yet";
    runTo(1.9f);
    RefBuff* poison = buffOf(bear(), BUFF_POISON);
    ASSERT_NE(poison, nullptr);
    EXPECT_FLOAT_EQ(poison->getTimer()->getLimitTimer(), 5.0f);
    EXPECT_EQ(poison->getCnt(), 10);
    EXPECT_EQ(countLines(battle(), kPoisoned), 1);
    EXPECT_EQ(ma()->getBuff(), nullptr) << "the reset drops what it carried";

    const int before = hp(bear());
    // The second leap starts while the first poison is still on the bear. Comparing the pointer
    // shows that the same buff object remains, not a fresh one with equal values.
    launch(kPoison, 0, true);
    runTo(1.9f);
    EXPECT_LT(hp(bear()), before) << "the leap still hurts";
    EXPECT_EQ(buffOf(bear(), BUFF_POISON), poison) << "the first poison stays";
    EXPECT_EQ(poison->getCnt(), 10);
    EXPECT_EQ(countLines(battle(), kPoisoned), 1) << "a refused poison says nothing";
}

TEST_F(MaSkill, ALevelTenMadaniCalledByTheBearLeapsRightAtTheEnemyAndHealsTheBear) {
    // Empties the enemy's list of helpers, so none from that list joins in and changes the HP or
    // positions measured here.
    battle()->getRefEnemyChara()->getNakamaCharaList().clear();
    bear()->getRefChara()->getHp()->setValue(5000);
    const int enemyHp = hp(ma());
    RefPtr<RefChara> record = StampFactory::getInstance()->createChara("madani_diff-10");
    ASSERT_TRUE(record);
    battle()->summonsNakama(bear(), record.get());
    GO_Chara* ally = nullptr;
    // The ally can be on the field before it acts, so this waits for NAKAMA_ACTION. The 2 s limit
    // turns an ally that never starts into a failed assertion instead of an endless loop.
    for (float t = 0; t < 2 && !ally; t += kFrame) {
        run(kFrame);
        GO_Chara* go = battle()->getNakamaGo(SC_Main::kNakamaPlayer);
        if (go && go->getRefChara()->getNakamaState() == NAKAMA_ACTION) ally = go;
    }
    ASSERT_NE(ally, nullptr) << "the ally starts its first stamp, the poison leap";
    const float start = ally->getPositionX();
    float leftmost = start;
    float rightmost = start;
    // 1.5 s covers the step back, complete at 0.8 s, and the landing at 1.3 s. The extremes are
    // collected on each frame because the exact frame on which the ally started is not known.
    for (float t = 0; t < 1.5f; t += kFrame) {
        run(kFrame);
        // An ally that has left the field must not be read through the old pointer, so this check
        // comes before the positions are taken.
        if (!battle()->getNakamaGo(SC_Main::kNakamaPlayer)) break;
        leftmost = std::min(leftmost, ally->getPositionX());
        rightmost = std::max(rightmost, ally->getPositionX());
    }
    EXPECT_NEAR(leftmost, start - 50, 1) << "steps back away from the enemy first";
    EXPECT_GT(rightmost, ma()->getPositionX() - 10) << "then leaps onto it";
    EXPECT_LT(hp(ma()), enemyHp);
    EXPECT_NE(buffOf(ma(), BUFF_POISON), nullptr);
    // The bear was set to 5000 beforehand, so a rise can only come from healing. It goes to the
    // summoner, unlike in MadaniDrain, where the actor heals itself.
    EXPECT_GT(hp(bear()), 5000) << "the ally's drain heals the one who called it";
}

}  // namespace
}  // namespace bb::test
