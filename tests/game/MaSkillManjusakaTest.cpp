// The manjusaka's lasers, poison, soul, clock trick and scenery, played by the enemy and,
// mirrored, from the bear's side.
#include <gtest/gtest.h>

#include <vector>

#include "MaSkillBattle.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/battle/LayerManager.h"
#include "game/battle/StampLineView.h"
#include "game/stamps/RefStampManjusaka.h"

namespace bb::test {
namespace {

constexpr Maker kLaser = makeStamp<RefStampManjusakaLaser>;
constexpr Maker kPoison = makeStamp<RefStampManjusakaPoison>;
constexpr Maker kSoul = makeStamp<RefStampManjusakaSoul>;
constexpr Maker kTimer = makeStamp<RefStampManjusakaTimer>;

// --- what it throws ----------------------------------------------------------------------------

// Lasers: AP(13, 1.0, 1.3) = 26 with attack 10; halfway along its curve a laser is at
// 0.5 * (320, 800) + 0.375 * (x, -300) + 0.125 * (x, 1000), under the funnels and deep.
constexpr Vec2 kFunnel{320, 800};
// Each x is 160 + 0.5 * the laser's column: columns 50, 150, 490 and 590 give 185, 235, 405 and
// 455. The height is 400 - 112.5 + 125 = 412.5. The columns lie evenly around 320, so the same
// list serves both sides without mirroring.
const std::vector<Shot> kLasers = {
    thrownAt(2.5f, kFunnel, 0.25f, {185, 412.5f}), thrownAt(2.5f, kFunnel, 0.25f, {235, 412.5f}),
    thrownAt(2.5f, kFunnel, 0.25f, {405, 412.5f}), thrownAt(2.5f, kFunnel, 0.25f, {455, 412.5f})};
constexpr Vec2 kAbove{0, 200};
constexpr Vec2 kDrawnIn{0, 100};  // halfway home from above

const ShotLook kLaserLook = {
    .hitWidth = 150, .hitHeight = 150, .ap = 26, .picture = "particle_magenta.plist", .scale = 0.5f};
// The blast has attack point 0 and carries a buff instead, so what it does to the opponent has to
// be looked for in the buff list, not in lost hp.
const ShotLook kPoisonLook = {.hitWidth = 150,
                              .hitHeight = 150,
                              .ap = 0,
                              .picture = "particle_magenta.plist",
                              .scale = 1.0f,
                              .buff = true};
const ShotLook kSoulLook = {
    .hitWidth = 150, .hitHeight = 150, .ap = 0, .picture = "chara_mayoerutamashi.png", .scale = 0.5f};

// Whether the opponent is hurt is left to the tests below.
// clang-format off
const ScriptCase kThrows[] = {
    {.name = "lasers", .make = kLaser, .end = 3.8f, .lines = {"お彼岸に送って\nあげる"},
     .look = kLaserLook, .shots = kLasers, .hurts = std::nullopt},
    {.name = "lasers from the bear's side", .make = kLaser, .byMa = false, .end = 3.8f,
     .lines = {"お彼岸に送って\nあげる"}, .look = kLaserLook, .shots = kLasers, .hurts = std::nullopt},
    {.name = "poison blast", .make = kPoison, .end = 1.9f, .lines = {"命の音を聞かせて\nあげる"},
     .look = kPoisonLook, .shots = {thrownAt(0.9f, kMaHome, 0.5f, kBearHome)}, .hurts = std::nullopt},
    {.name = "poison blast from the bear's side", .make = kPoison, .byMa = false, .end = 1.9f,
     .lines = {"命の音を聞かせて\nあげる"}, .look = kPoisonLook, .shots = {thrownAt(0.9f, kBearHome, 0.5f, kMaHome)},
     .hurts = std::nullopt},
    {.name = "soul", .make = kSoul, .end = 2.3f, .lines = {"迷える魂よ\n私の糧となりなさい"}, .look = kSoulLook,
     .shots = {thrownAt(1.3f, kMaHome + kAbove, 0.75f, kMaHome + kDrawnIn)}, .hurts = std::nullopt},
    {.name = "soul from the bear's side", .make = kSoul, .byMa = false, .end = 2.3f,
     .lines = {"迷える魂よ\n私の糧となりなさい"}, .look = kSoulLook,
     .shots = {thrownAt(1.3f, kBearHome + kAbove, 0.75f, kBearHome + kDrawnIn)}, .hurts = std::nullopt},
};
// clang-format on

class ManjusakaThrow : public MaSkill, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ManjusakaThrow, ThrowsFromWhereItStandsAndTalksFirst) { playScript(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Throws, ManjusakaThrow, ::testing::ValuesIn(kThrows),
                         [](const auto& info) { return caseName(info.param.name); });

// The times follow one launch: halfway to the funnel point at 0.55 s, turned over by 1.85 s,
// glowing at 2.05 s, throwing at 2.5 s and halfway home at 3.65 s. The opponent's hp is read
// before the launch, so a loss in any part of the flight counts.
TEST_F(MaSkill, LasersComeFromTheFunnelPointAfterASpinAndAGlowAndHitOnTheirWayUp) {
    for (const bool byMa : {true, false}) {
        SCOPED_TRACE(byMa ? "enemy" : "bear's side");
        GO_Chara* actor = actorOf(byMa);
        GO_Chara* opponent = opponentOf(byMa);
        const Vec2 home = actor->getFirstPosi();
        const int opponentHp = hp(opponent);
        launch(kLaser, 0, byMa);
        runTo(0.55f);
        EXPECT_NEAR(actor->getPositionX(), (home.x + 320) / 2, 0.5f);
        EXPECT_NEAR(actor->getPositionY(), (home.y + 800) / 2, 0.5f);
        runTo(1.85f);
        EXPECT_EQ(actor->getPosition(), (Vec2{320, 800}));
        EXPECT_NEAR(actor->getRotation(), 180, kNear);
        EXPECT_EQ(countNamed(actor, "particle_magenta.plist"), 0);
        runTo(2.05f);
        ASSERT_EQ(countNamed(actor, "particle_magenta.plist"), 1);
        // The glow is taken as the last child, which holds only while nothing else is added to the
        // actor after it. The count of one just before makes sure that it is there.
        const Node* glow = actor->getChildren().back().get();
        EXPECT_EQ(glow->getPosition(), (Vec2{0, -100}));
        runTo(2.45f);
        // The glow grows from 3 to 4 within 0.2 s. At 2.45 s it is 0.05 s into that, a quarter of
        // the way, so about 3.25 is expected.
        EXPECT_NEAR(actor->getChildren().back()->getScale(), 3 + 1 * (0.05f / 0.2f), 0.1f);
        runTo(2.75f);
        EXPECT_EQ(countNamed(actor, "particle_magenta.plist"), 0) << "shrunk away";
        runTo(3.65f);
        EXPECT_NEAR(actor->getPositionX(), (home.x + 320) / 2, 0.5f);
        EXPECT_LT(hp(opponent), opponentHp) << "a column passes through the opponent";
        // This is a lower bound because each hit on the opponent plays the same sound, and how
        // many of the four lasers hit is left open.
        EXPECT_EQ(played("se_sonorail_battle02.mp3") >= 4, true) << "one per laser at its top";
        // The skill ends at 3.8 s. Running past that lets it finish before the other side launches
        // on the same battle.
        runTo(4.0f);
    }
}

TEST_F(MaSkill, PoisonBlastPoisonsTheOpponentEveryThreeSecondsFiveTimes) {
    for (const bool byMa : {true, false}) {
        SCOPED_TRACE(byMa ? "enemy" : "bear's side");
        GO_Chara* opponent = opponentOf(byMa);
        // Buffs left from an earlier round would make the check at 0.85 s fail and could pass for
        // the new poison later, so the list is emptied before each launch.
        opponent->getRefChara()->getBuffList().clear();
        launch(kPoison, 0, byMa);
        runTo(0.85f);
        EXPECT_EQ(buffOf(opponent, BUFF_POISON), nullptr);
        runTo(1.9f);
        RefBuff* poison = buffOf(opponent, BUFF_POISON);
        ASSERT_NE(poison, nullptr);
        // The blast leaves at 0.9 s, so at 1.9 s the poison is at most a second old. Its first 3 s
        // have not run out and all five counts must still be there.
        EXPECT_EQ(poison->getCnt(), 5);
        EXPECT_FLOAT_EQ(poison->getTimer()->getLimitTimer(), 3.0f);
        runTo(2.5f);
    }
}

TEST_F(MaSkill, SoulFadesInAboveAndIsDrawnInBeforeTheHealOfItsCurePoint) {
    for (const bool byMa : {true, false}) {
        SCOPED_TRACE(byMa ? "enemy" : "bear's side");
        GO_Chara* actor = actorOf(byMa);
        RefChara* chara = actor->getRefChara();
        // The heal of 60 takes hp from 100 to 160. The maximum of 200 leaves room for it, so a
        // wrong amount is not hidden by the cap. Attack is set away from defence so that a cure
        // reading the wrong value would end elsewhere.
        chara->getHp()->setMax(200);
        chara->getHp()->setValue(100);
        chara->getAtk()->setValue(40);  // the cure point reads defence: CP(50, 1.0, 1.0) = 60
        launch(kSoul, 0, byMa);
        runTo(0.65f);
        EXPECT_NEAR(actor->getPositionY(), actor->getFirstPosi().y + 50, 0.5f) << "a small jump";
        runTo(1.35f);
        // Both rounds expect exactly one object and one sound, which works because launch starts
        // these records afresh.
        ASSERT_EQ(seen.size(), 1u);
        // The picture is a child of the thrown object, so the fade shows in the child's opacity:
        // nearly clear at 1.35 s and full at 1.85 s.
        const Node* soul = seen[0].object->getChildren().front().get();
        EXPECT_LT(soul->getOpacity(), 40);
        EXPECT_EQ(played("se_sonorail_magical26.mp3"), 1);
        runTo(1.85f);
        EXPECT_EQ(seen[0].object->getChildren().front()->getOpacity(), 255);
        runTo(2.25f);
        // The hp and the sound are checked on both sides of 2.3 s, so a heal given when the soul
        // appears, or while it is still being drawn in, would fail.
        EXPECT_EQ(hp(actor), 100);
        EXPECT_EQ(played("se_sonorail_onepoint09.mp3"), 0);
        runTo(2.35f);
        EXPECT_EQ(hp(actor), 160);
        EXPECT_EQ(played("se_sonorail_onepoint09.mp3"), 1);
        runTo(3.0f);
    }
}

// --- the clock trick ---------------------------------------------------------------------------

struct ClockCase {
    const char* name;
    float leftAtTrick;  // seconds before the limit when the clock jumps
    float leftAfter;
};

// With a limit of 300 the first clock stands at 200 and jumps to 230, leaving 70. The second
// stands at 280; 30 more would be 310, so it has to stop at 300 and leave 0.
const ClockCase kClocks[] = {
    {"far from the limit", 100, 70},
    {"twenty seconds left reaches the limit at once", 20, 0},
};

class ManjusakaClock : public MaSkill, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ManjusakaClock, HoversWhileTheClockTextBlinksRedThenMovesTheClockThirtySecondsOn) {
    const ClockCase& c = GetParam();
    GameTimer* clock = battle()->getGameTimer();
    Label* text = battle()->getTxTime();
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(text, nullptr);
    clock->setLimitTimer(300);
    // The list of spoken lines goes on growing, so its length before the launch marks where this
    // skill's own lines begin.
    const size_t before = lines().size();
    RefStamp& skill = launch(kTimer, 0, true);
    runTo(2.75f);
    EXPECT_NEAR(ma()->getPositionY(), ma()->getFirstPosi().y + 550, 0.5f) << "hovering at 850";
    EXPECT_EQ(text->getTextColor(), (Color4B{255, 255, 255, 255}));
    runTo(3.85f);
    EXPECT_EQ(text->getTextColor(), (Color4B{255, 0, 0, 255}));
    EXPECT_LT(text->getOpacity(), 200) << "blinking";
    runTo(4.75f);
    EXPECT_FLOAT_EQ(text->getScale(), 1);
    EXPECT_EQ(played("se_sonorail_explosion05.mp3"), 0);
    // The clock runs on by itself; what it reads just before the trick is what counts.
    clock->setTime(300 - c.leftAtTrick);
    runTo(4.85f);
    // The clock also runs on by about 0.1 s between setting it and reading it, which the tolerance
    // of 0.15 allows for.
    EXPECT_NEAR(clock->getLimitTimer() - clock->getTime(), c.leftAfter, 0.15f);
    EXPECT_LE(clock->getTime(), clock->getLimitTimer());
    EXPECT_EQ(text->getTextColor(), (Color4B{255, 255, 255, 255}));
    EXPECT_FLOAT_EQ(text->getScale(), 2);
    EXPECT_EQ(played("se_sonorail_explosion05.mp3"), 1);
    // The way home, the text's return to size 1 and the end of the skill are checked only while
    // time is left. When the limit is reached, the case ends with the checks on the jump itself.
    if (c.leftAfter > 0) {
        runTo(5.25f);
        EXPECT_NEAR(ma()->getPositionY(), ma()->getFirstPosi().y + 275, 0.5f);
        runTo(5.45f);
        EXPECT_FLOAT_EQ(text->getScale(), 1);
        EXPECT_FALSE(skill.getPlaying());
        EXPECT_EQ(linesOf(ma(), before), (std::vector<std::string>{"私が連れ添って\nあげるからね"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Clock, ManjusakaClock, ::testing::ValuesIn(kClocks),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(MaSkill, ManjusakaSceneryComesOnceAndIsNamedAfterItsCharacter) {
    checkSceneryOnce<RefStampManjusakaChange>("manjusaka", 5000, 5004);
}

}  // namespace
}  // namespace bb::test
