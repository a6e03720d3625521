// The skills of the island of madagascar and its residents: the turtle, the lizard, the owl,
// the monkey and the island itself, played by a Ma and on the bear's side.
#include <gtest/gtest.h>

#include <vector>

#include "MaSkillBattle.h"
#include "game/stamps/RefStampMadagascar.h"
#include "game/stamps/RefStampMadazaru.h"

namespace bb::test {
namespace {

// Checks the island skills in two layers. A table of script cases goes row by row through one
// parameterised test into playScript, while separate fixture tests cover what a row does not spell
// out: buffs, sealed stamps, child nodes, aiming and summoned allies. The makers, sounds, paths,
// shots and looks declared first are shared by both layers. Those tests launch a stamp and then
// step the battle, with runTo counting from the launch and run adding to the time already passed.
// Shots are looked up through seen or projectiles.
constexpr Maker kTurtleGuard = makeStamp<RefStampMadagascarHoshiGameGuard>;
constexpr Maker kTurtlePress = makeStamp<RefStampMadagascarHoshiGamePress>;
constexpr Maker kLizardJump = makeStamp<RefStampMadagascarLizardJump>;
constexpr Maker kLizardAttack = makeStamp<RefStampMadagascarLizardAttack>;
constexpr Maker kLizard3Way = makeStamp<RefStampMadagascarLizard3Way>;
constexpr Maker kLizardMagan = makeStamp<RefStampMadagascarLizardMagan>;
constexpr Maker kOwlDive = makeStamp<RefStampMadagascarMenhukurouFall>;
constexpr Maker kTyphoon = makeStamp<RefStampMadagascarTyphoon>;
constexpr Maker kTyphoonAttack = makeStamp<RefStampMadagascarTyphoonAttack>;
constexpr Maker kNectar = makeStamp<RefStampMadazaruCure>;

constexpr const char* kSplash = "se_sonorail_element_water08.mp3";
constexpr const char* kBeam = "se_sonorail_battle02.mp3";
constexpr const char* kWhirl = "se_sonorail_magical26.mp3";
constexpr const char* kGust = "se_sonorail_explosion06.mp3";
constexpr const char* kCureSound = "se_sonorail_onepoint09.mp3";

// The press leaps onto where the opponent stood (424 away), upside down, drops 600 and stops
// hurting on the ground; it walks home and 500 on, away from the opponent, still attacking.
const std::vector<Pose> kPressPath = {{0.75f, Vec2{0, -25}},        {1.25f, Vec2{212, 325}},
                                      {1.5f, Vec2{424, 500}},       {1.65f, Vec2{424, 500}, 90},
                                      {2.15f, Vec2{424, 200}, 180}, {2.45f, Vec2{212, -50}, 180},
                                      {2.75f, Vec2{-250, 0}, 180}};
// Negative x is away from the opponent, so one list serves both sides: a Ma at 530 steps back to
// 580, the bear at 106 to 56. The step is over at 0.5 s, and the defence-up test looks just before
// and just after that moment.
const std::vector<Pose> kGuardStep = {{0.35f, Vec2{-50, 0}}, {0.45f, Vec2{-50, 0}}, {0.5f, Vec2{0, 0}}};
// Rising, falling, then level, each flying 1000 forward in 0.5 s.
const std::vector<Shot> kBeams = {{0.8f, {0, 0}, {{0.25f, {500, 500}}}},
                                  {0.8f, {0, 0}, {{0.25f, {500, -500}}}},
                                  {1.1f, {0, 0}, {{0.25f, {500, 0}}}}};
// The scale is the one a beam starts with. It grows to 2 during the flight, which
// LizardBeamsAreTranslucentRedBarsTurnedToTheirAngles measures halfway.
const ShotLook kBeamLook = {.hitWidth = 200, .hitHeight = 20, .ap = 23, .picture = "shape", .scale = 0.1f};
// Rotations are running totals and are not wrapped at 360: -540 is one and a half turns, -2160 is
// six. The spin slows down, with 1080 degrees in the first half second between these poses and 540
// in the next.
const std::vector<Pose> kGiantSpin = {{.t = 0.75f, .spriteRotation = -540},
                                      {.t = 1.25f, .spriteRotation = -1620},
                                      {.t = 1.75f, .spriteRotation = -2160}};
const ShotLook kGiantLook = {
    .hitWidth = 250, .hitHeight = 250, .ap = 16, .stampId = true, .picture = "ef_typhoon.png", .scale = 0};
// The times inside the path count from the shot's own start, not from the launch. The cyclone is
// made at 1.0 s, is still on the spot at 1.5 s and is 500 forward at 2.0 s, just as the stamp
// ends.
const std::vector<Shot> kPassing = {{1.0f, {0, 0}, {{0.5f, {0, 0}}, {1.0f, {500, 0}}}}};
const ShotLook kPassingLook = {
    .hitWidth = 200, .hitHeight = 200, .ap = 18, .stampId = true, .picture = "ef_typhoon.png", .scale = 0};

// Attack and defence 10 on both sides. Offsets are from home, x towards the opponent; the owl's
// curve and the giant cyclone's point are fixed places of the field, so their offsets differ
// between the sides.
// clang-format off
const ScriptCase kMadagascarScripts[] = {
    {.name = "turtle guard", .make = kTurtleGuard, .end = 5.5f, .poses = kGuardStep},
    {.name = "turtle guard on the bear's side", .make = kTurtleGuard, .byMa = false, .end = 5.5f,
     .poses = kGuardStep},
    {.name = "turtle press", .make = kTurtlePress,
     .on = 2.0f, .off = 2.9f, .ap = 23, .end = 2.9f,
     .poses = kPressPath, .lines = {"ガメガメガメ・・・"}, .sounds = {kSplash, kSplash}, .hurts = true},
    {.name = "turtle press on the bear's side", .make = kTurtlePress, .byMa = false,
     .on = 2.0f, .off = 2.9f, .ap = 23, .end = 2.9f,
     .poses = kPressPath, .lines = {"ガメガメガメ・・・"}, .sounds = {kSplash, kSplash}, .hurts = true},
    {.name = "lizard jump", .make = kLizardJump, .end = 1.0f,
     .poses = {{0.25f, Vec2{0, 225}}, {0.5f, Vec2{0, 300}}, {0.9f, Vec2{0, 108}}}},
    {.name = "lizard attack", .make = kLizardAttack,
     .on = 0.5f, .off = 1.1f, .ap = 21, .end = 1.1f,
     .poses = {{0.15f, Vec2{0, 100}}, {0.65f, Vec2{200, 0}}, {0.8f, Vec2{400, 0}}, {0.95f, Vec2{200, 0}}},
     .lines = {"ミツメェ！！"}, .hurts = true},
    {.name = "lizard 3way", .make = kLizard3Way, .end = 1.4f,
     .poses = {{1.0f, Vec2{0, 0}}}, .lines = {"3Way"}, .sounds = {kBeam, kBeam, kBeam},
     .look = kBeamLook, .shots = kBeams, .hurts = true},
    {.name = "lizard 3way on the bear's side", .make = kLizard3Way, .byMa = false, .end = 1.4f,
     .lines = {"3Way"}, .sounds = {kBeam, kBeam, kBeam}, .look = kBeamLook, .shots = kBeams, .hurts = true},
    // The eye swells, then shrinks onto the place the opponent stood, 424 away, in 0.3 s.
    {.name = "lizard evil eye", .make = kLizardMagan, .end = 1.3f,
     .poses = {{1.0f, Vec2{0, 0}}}, .lines = {"ミツメェ！！"}, .sounds = {kBeam},
     .look = {.ap = 12, .picture = "shape", .buff = true},
     .shots = {{0.3f, {0, 0}, {{0.45f, {212, 0}}, {0.6f, {424, 0}}}}}, .hurts = true},
    // Up 500, a curve from (530, 800) through (530, 300) and (150, -300) to (100, 1000), over to
    // (1000, 1000) and home.
    {.name = "owl dive", .make = kOwlDive,
     .on = 0.9f, .off = 2.1f, .ap = 25, .end = 2.1f,
     .poses = {{0.65f, Vec2{0, 250}}, {1.0f, Vec2{0, 500}}, {1.35f, Vec2{196.25f, -75}},
               {1.6f, Vec2{430, 700}}, {1.7f, Vec2{-20, 700}}, {1.95f, Vec2{-235, 350}}},
     .hurts = true},
    // The same places seen from the bear's home (106, 300): the curve stays on the bear's half,
    // so the Ma at home is never touched.
    {.name = "owl dive on the bear's side", .make = kOwlDive, .byMa = false,
     .on = 0.9f, .off = 2.1f, .ap = 25, .end = 2.1f,
     .poses = {{1.0f, Vec2{0, 500}}, {1.35f, Vec2{15.75f, -75}}, {1.6f, Vec2{-6, 700}},
               {1.7f, Vec2{444, 700}}, {1.95f, Vec2{447, 350}}},
     .hurts = false},
    // The cyclone settles over (320, 700), out of reach of the opponent at home.
    {.name = "giant cyclone", .make = kTyphoon, .end = 2.0f,
     .poses = kGiantSpin, .lines = {"巨大サイクロンを\n発生させてみましょう"}, .sounds = {kWhirl, kGust, kGust, kGust},
     .look = kGiantLook, .shots = {{1.0f, {0, 0}, {{0.25f, {105, 200}}, {0.5f, {210, 400}}, {3.5f, {210, 400}}}}},
     .hurts = false},
    {.name = "giant cyclone on the bear's side", .make = kTyphoon, .byMa = false, .end = 2.0f,
     .poses = kGiantSpin, .lines = {"巨大サイクロンを\n発生させてみましょう"}, .sounds = {kWhirl, kGust, kGust, kGust},
     .look = kGiantLook, .shots = {{1.0f, {0, 0}, {{0.5f, {214, 400}}, {3.5f, {214, 400}}}}},
     .hurts = false},
    {.name = "passing cyclone", .make = kTyphoonAttack, .end = 2.0f,
     .poses = {{.t = 0.75f, .spriteRotation = -360}, {.t = 1.25f, .spriteRotation = -1080},
               {.t = 1.75f, .spriteRotation = -1440}},
     .lines = {"サイクロンが通過します"}, .sounds = {kWhirl, kGust},
     .look = kPassingLook, .shots = kPassing, .hurts = true},
    {.name = "passing cyclone on the bear's side", .make = kTyphoonAttack, .byMa = false, .end = 2.0f,
     .lines = {"サイクロンが通過します"}, .sounds = {kWhirl, kGust},
     .look = kPassingLook, .shots = kPassing, .hurts = true},
    {.name = "nectar", .make = kNectar, .end = 0.85f,
     .poses = {{0.45f, Vec2{0, 100}}, {0.7f, Vec2{0, 0}}}, .sounds = {kCureSound}},
};
// clang-format on

class MadagascarSkill : public MaSkill, public ::testing::WithParamInterface<ScriptCase> {};

// Rows for the two sides share their lists wherever a skill is aimed relative to the actor. A
// skill that uses fixed places of the field needs offsets of its own for each side, as the owl and
// the giant cyclone have.
TEST_P(MadagascarSkill, PlaysItsStepsAtTheirTimes) { playScript(GetParam()); }

// GoogleTest accepts only letters, digits and underscores in a parameter's name and needs each one
// to be unique in the suite. Row names contain spaces and apostrophes, so they pass through
// caseName, and two rows must not share a name.
INSTANTIATE_TEST_SUITE_P(Madagascar, MadagascarSkill, ::testing::ValuesIn(kMadagascarScripts),
                         [](const auto& info) { return caseName(info.param.name); });

// --- the lizard ---------------------------------------------------------------------------------

TEST_F(MaSkill, LizardAttackHitsWithItsDefence) {
    // In the table attack and defence are both 10, so 21 fits either stat. Lowering only the
    // defence tells them apart: 10 + 4 x 1.1 = 14.4, cut to 14, while attack would still give 21.
    // The check at 0.55 s falls just after the attack starts at 0.5 s.
    ma()->getRefChara()->getDef()->setValue(4);
    launchOnMa(kLizardAttack);
    runTo(0.55f);
    EXPECT_EQ(ma()->getAttackPoint(), 14) << "CP(10, 1.0, 1.1) with defence 4; AP would be 21";
}

TEST_F(MaSkill, LizardChargeGlowsInFrontOfItBeforeTheBeams) {
    launchOnMa(kLizard3Way);
    // The glow appears at 0.3 s, so one more frame is run before looking for it.
    runTo(0.3f + kFrame);
    ASSERT_EQ(countNamed(ma(), "particle_magenta.plist"), 1);
    // This takes the newest child for the glow, so it must be read before anything else is added
    // to the Ma. The raw pointer is good only while the glow lives, which is why the last check
    // below counts by name and does not touch it.
    Node* glow = ma()->getChildren().back().get();
    EXPECT_EQ(glow->getPosition(), (Vec2{-100, 0})) << "in front: towards the bear";
    // These points fit a straight growth from 0 at 0.3 s to 3 at 0.7 s, then a collapse to 0 at
    // 0.8 s, when the first two beams leave. At 0.75 s the collapse is halfway, hence 1.5 again.
    const std::pair<float, float> growth[] = {{0.5f, 1.5f}, {0.7f, 3.0f}, {0.75f, 1.5f}};
    for (const auto& [t, scale] : growth) {
        runTo(t);
        EXPECT_NEAR(glow->getScale(), scale, 0.01f) << "t=" << t;
    }
    runTo(0.85f);
    EXPECT_EQ(countNamed(ma(), "particle_magenta.plist"), 0) << "gone before the beams";
}

TEST_F(MaSkill, LizardBeamsAreTranslucentRedBarsTurnedToTheirAngles) {
    struct Look {
        size_t beam;
        float t;  // halfway through its flight
        float angle;
    };
    launchOnMa(kLizard3Way);
    // Beams are indexed in the order they were made, and the entries are sorted by time because
    // the battle only steps forward. The first two leave at 0.8 s and the third at 1.1 s. Each
    // flies for 0.5 s, so halfway is 1.05 s and 1.35 s, with a scale of 0.1 + 1.9 / 2 = 1.05.
    for (const Look& l : {Look{0, 1.05f, 45}, Look{1, 1.05f, -45}, Look{2, 1.35f, 0}}) {
        runTo(l.t);
        ASSERT_GT(seen.size(), l.beam);
        GameObject* beam = seen[l.beam].object.get();
        ASSERT_NE(beam, nullptr) << l.beam;
        EXPECT_FLOAT_EQ(beam->getRotation(), l.angle) << l.beam;
        EXPECT_NEAR(beam->getScale(), 1.05f, 1e-3f) << "from 0.1 to 2 over its flight";
        // The count has to be asserted first, since the lines below index both children directly.
        ASSERT_EQ(beam->getChildren().size(), 2u) << "the bar and its sparkle";
        EXPECT_EQ(beam->getChildren()[0]->getOpacity(), 100);
        EXPECT_EQ(beam->getChildren()[1]->getName(), "particle_magenta.plist");
        EXPECT_FLOAT_EQ(beam->getChildren()[1]->getScale(), 0.2f);
    }
}

TEST_F(MaSkill, EvilEyeHitsAndSealsOnlyOnceItHasArrived) {
    GO_Chara* target = bear();
    const int before = hp(target);
    launchOnMa(kLizardMagan);
    // The eye is made at 0.3 s and needs 0.6 s to swell and arrive, so it lands at 0.9 s. The two
    // looks, at 0.85 s and 0.95 s, bracket that moment: on the way it has no hit box, and on
    // arrival it gets one of 200 by 200.
    runTo(0.85f);
    ASSERT_EQ(seen.size(), 1u);
    GameObject* eye = seen[0].object.get();
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->getHitWidth(), 0);
    EXPECT_EQ(eye->getChildren().front()->getOpacity(), 100);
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
    // The seal stores which of the target's command stamps it blocks. The test doesn't assume a
    // particular one, so the index is checked before use. The cast turns a negative index into a
    // huge number, which fails here instead of reading outside the list.
    ASSERT_LT(size_t(seal->getIndex()), stamps.size());
    EXPECT_EQ(stamps[size_t(seal->getIndex())]->getState(), STAMP_SEALED);
    EXPECT_EQ(countLines(battle(), "封印されたクマ！？"), 1);
}

TEST_F(MaSkill, EvilEyeAimsWhereTheBearWasAndMissesItOnceItHasMoved) {
    const int before = hp(bear());
    launchOnMa(kLizardMagan);
    runTo(0.5f);  // the eye was made at 0.3 s
    // The bear moves up 400 after the eye has fixed its aim but before it lands at 0.9 s. The eye
    // still comes down around (106, 300), and its 200 high box doesn't reach the bear at 700.
    bear()->setPosition({106, 700});
    runTo(1.3f);
    // Makes sure the eye really was fired; otherwise the two checks below would pass without any
    // shot.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(buffOf(bear(), BUFF_SEAL), nullptr);
    EXPECT_EQ(hp(bear()), before);
}

// --- the cyclones --------------------------------------------------------------------------------

TEST_F(MaSkill, GiantCycloneHoversThreeSecondsAndHurtsOnlyNearItsPoint) {
    struct Case {
        Vec2 bear;
        bool hurt;
    };
    // Its box reaches 250 each way from (320, 700); on its way there it passes high above home.
    const Case cases[] = {{kBearHome, false}, {{320, 500}, true}, {{320, 940}, true}, {{320, 960}, false}};
    // All the cases run in one battle, so the HP is read again each round: damage from an earlier
    // case stays. The two upper places pin the edge of the reach, 240 above the point being hit
    // and 260 above it not.
    for (const Case& c : cases) {
        const int before = hp(bear());
        launchOnMa(kTyphoon);
        bear()->setPosition(c.bear);
        // Made at 1.0 s, the cyclone reaches its point at 1.5 s and hovers until 4.5 s. It
        // disappears 3.8 s after it was made, at 4.8 s, so 4.9 s is the first look without it.
        runTo(4.5f);
        ASSERT_EQ(seen.size(), 1u);
        GameObject* cyclone = seen[0].object.get();
        ASSERT_NE(cyclone, nullptr);
        EXPECT_NEAR(cyclone->getPositionX(), 320, kAt) << "still over its point";
        EXPECT_NEAR(cyclone->getPositionY(), 700, kAt);
        runTo(4.9f);
        // The handle in seen is asked again because it turns null once the object is gone. The raw
        // pointer taken above must not be used from here on.
        EXPECT_EQ(seen[0].object.get(), nullptr) << "gone after 3.8 s";
        EXPECT_EQ(hp(bear()) < before, c.hurt) << "bear at " << c.bear.x << ", " << c.bear.y;
    }
}

TEST_F(MaSkill, CyclonesShowTheTyphoonPictureHalfSeeThrough) {
    const std::pair<Maker, int> cases[] = {{kTyphoon, 150}, {kTyphoonAttack, 200}};
    for (const auto& [make, opacity] : cases) {
        launchOnMa(make);
        runTo(1.1f);
        ASSERT_EQ(seen.size(), 1u);
        GameObject* cyclone = seen[0].object.get();
        ASSERT_NE(cyclone, nullptr);
        EXPECT_EQ(cyclone->getChildren().front()->getOpacity(), opacity);
        // Lets the cyclone run out before the next launch, so that the next round finds just its
        // own shot in seen. The giant one lasts until 4.8 s.
        runTo(5);
    }
}

// --- the turtle and the monkey --------------------------------------------------------------------

TEST_F(MaSkill, TurtleGuardGivesItselfDefenceUpAfterItsStep) {
    launchOnMa(kTurtleGuard);
    // At 0.45 s the turtle is still standing 50 back. The buff comes only when it has stepped home
    // at 0.5 s.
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
    ma()->getRefChara()->getDef()->setValue(4);
    launchOnMa(kNectar);
    // The expected heal is 5 + 4 = 9. Had it read the attack of 50, it would be 55.
    checkCure(ma(), ma(), 0.6f, kCureSound, 0.85f, 9);
}

// --- the island's scenery, once ------------------------------------------------------------------

TEST_F(MaSkill, IslandSceneryTakesOverOnceAtTheStartOfTheBattle) {
    checkSceneryOnce<RefStampMadagascarWorld>("madagascar", 5000, 5003);
}

// --- summoned by the bear -------------------------------------------------------------------------

TEST_F(MaSkill, AnAllyTurtleStepsBackFromTheEnemyAndItsDefenceUpGoesToTheBear) {
    GO_Chara* ally = summonAlly("madahoshigame", 6);
    ASSERT_NE(ally, nullptr);
    // Measured from where the ally stands, not from the bear's home. The delays below match the
    // turtle's own script, so they rely on summonAlly returning as the skill begins: 0.35 s is the
    // step back, and 0.55 s is just after the buff.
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
    // Leaves 100 HP of room, so the maximum can't cut the heal short and hide a wrong amount.
    bear()->getRefChara()->getHp()->setMax(200);
    bear()->getRefChara()->getHp()->setValue(100);
    GO_Chara* ally = summonAlly("madazaru", 6);  // its defence: the bear's ma
    ASSERT_NE(ally, nullptr);
    // The heal lands between 0.8 s and 0.9 s, around the stamp's end at 0.85 s. It is 5 + 6 = 11,
    // taken from the monkey's defence and given to the bear.
    run(0.8f);
    EXPECT_EQ(hp(bear()), 100);
    run(0.1f);
    EXPECT_EQ(hp(bear()), 111) << "CP(5, 2.0, 1.0) with defence 6";
}

TEST_F(MaSkill, AnAllyLizardsEyeFliesAtTheEnemyAndSealsIt) {
    GO_Chara* ally = summonAlly("madalizard", 6);
    ASSERT_NE(ally, nullptr);
    // Just after 0.3 s the eye exists but is still swelling, so its owner and target can be read.
    // The further 0.6 s takes it just past its arrival at 0.9 s, when the seal is applied.
    run(0.3f + kJustAfter);
    const std::vector<GameObject*> shots = projectiles();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->getOwnChara(), ally);
    EXPECT_EQ(shots[0]->getDestChara(), ma());
    run(0.6f);
    EXPECT_NE(buffOf(ma(), BUFF_SEAL), nullptr);
    EXPECT_EQ(buffOf(bear(), BUFF_SEAL), nullptr);
}

}  // namespace
}  // namespace bb::test
