// The marcchagall's moon, dream, love, sheep and dream painting, played by the enemy and,
// mirrored, from the bear's side.
#include <gtest/gtest.h>

#include <vector>

#include "MaSkillBattle.h"
#include "engine/scene/Sprite.h"
#include "game/stamps/RefStampMarcchagall.h"

namespace bb::test {
namespace {

constexpr Maker kMoon = makeStamp<RefStampMarcchagallMoon>;
constexpr Maker kDream = makeStamp<RefStampMarcchagallDream>;
constexpr Maker kLove = makeStamp<RefStampMarcchagallLove>;
constexpr Maker kSheep = makeStamp<RefStampMarcchagallSheep>;

constexpr Vec2 kAloft{0, 300};
constexpr Vec2 kAside{100, 100};  // not mirrored

// Sheep leave aloft at 2.5, 4.0 and 5.5 s and have stepped aside 0.9 s later.
std::vector<Shot> sheepFrom(Vec2 home) {
    // Both offsets are added unchanged for either side. From the Ma's home at (530, 300), the
    // place the arc test below uses, a sheep appears at (530, 600) and steps aside to (630, 700).
    const Vec2 aloft = home + kAloft;
    return {thrownAt(2.5f, aloft, 0.9f, aloft + kAside), thrownAt(4.0f, aloft, 0.9f, aloft + kAside),
            thrownAt(5.5f, aloft, 0.9f, aloft + kAside)};
}

// Moon AP(15, 2.0, 1.5) = 30, dream AP(10, 5.0, 1.0) = 20, sheep AP(10, 10.0, 1.0) = 20, with
// attack 10. The moon grows from 1 to 5 over its second; the dream flies through the opponent.
const ShotLook kMoonLook = {.hitWidth = 200, .hitHeight = 200, .ap = 30};
const ShotLook kDreamLook = {.hitWidth = 150,
                             .hitHeight = 150,
                             .ap = 20,
                             .picture = "particle_dream.plist",
                             .scale = 0.1f,
                             .buff = true};
const ShotLook kSheepLook = {
    .hitWidth = 100, .hitHeight = 100, .ap = 20, .picture = "stamp_marcchagall_sheep.png", .scale = 0};

// Whether the opponent is hurt is left to the tests below.
// clang-format off
const ScriptCase kThrows[] = {
    {.name = "moon", .make = kMoon, .end = 2.1f, .lines = {"Moon"}, .look = kMoonLook,
     .shots = {thrownAt(0.6f, kMaHome, 0.5f, kMaHome)}, .hurts = std::nullopt},
    {.name = "moon from the bear's side", .make = kMoon, .byMa = false, .end = 2.1f, .lines = {"Moon"},
     .look = kMoonLook, .shots = {thrownAt(0.6f, kBearHome, 0.5f, kBearHome)}, .hurts = std::nullopt},
    {.name = "dream", .make = kDream, .end = 2.1f, .lines = {"Sleeping"}, .look = kDreamLook,
     .shots = {thrownAt(0.8f, kMaHome, 0.5f, kBearHome)}, .hurts = std::nullopt},
    {.name = "dream from the bear's side", .make = kDream, .byMa = false, .end = 2.1f, .lines = {"Sleeping"},
     .look = kDreamLook, .shots = {thrownAt(0.8f, kBearHome, 0.5f, kMaHome)}, .hurts = std::nullopt},
    {.name = "sheep", .make = kSheep, .end = 6.0f, .lines = {"Sheep"}, .look = kSheepLook,
     .shots = sheepFrom(kMaHome), .hurts = std::nullopt},
    {.name = "sheep from the bear's side", .make = kSheep, .byMa = false, .end = 6.0f, .lines = {"Sheep"},
     .look = kSheepLook, .shots = sheepFrom(kBearHome), .hurts = std::nullopt},
};
// clang-format on

class MarcchagallThrow : public MaSkill, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(MarcchagallThrow, ThrowsFromWhereItStandsAndTalksFirst) { playScript(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Throws, MarcchagallThrow, ::testing::ValuesIn(kThrows),
                         [](const auto& info) { return caseName(info.param.name); });

// The cases share one battle, so the hp is read anew before each launch; damage from the 150 case
// would otherwise pass for a hit in the 205 case. 195 and 205 close in on the limit of 200 from
// both sides.
TEST_F(MaSkill, MoonHitsWhateverStandsWithinTwoHundredForOneSecond) {
    const struct {
        float distance;
        bool hit;
    } kCases[] = {{150, true}, {195, true}, {205, false}, {300, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.distance);
        const int before = hp(bear());
        launch(kMoon, 0, true);
        runTo(0.5f);
        // Moved at 0.5 s, ahead of the moon's start at 0.6 s, so the moon begins with the bear at
        // the set distance. The shift is purely to the left, so the distance is the difference in
        // x alone.
        bear()->setPosition(ma()->getPosition() - Vec2{c.distance, 0});
        runTo(1.6f);
        EXPECT_EQ(hp(bear()) < before, c.hit);
        EXPECT_EQ(seen.size(), 1u);
        runTo(2.5f);
        hold(bear());
    }
}

TEST_F(MaSkill, MoonSwellsOnTheBackWithASmallOneThatGoesFirst) {
    Sprite* back = ma()->getSpBack();
    launch(kMoon, 0, true);
    runTo(0.65f);
    ASSERT_EQ(countNamed(back, "particle_moon.plist"), 2);
    // The big moon is added before the small one, so they are the last two children, whatever was
    // there earlier. The index relies on the count of two asserted above; with fewer children the
    // subtraction would wrap round.
    const auto& moons = back->getChildren();
    const Node* big = moons[moons.size() - 2].get();
    const Node* small = moons.back().get();
    EXPECT_EQ(big->getPosition(), (Vec2{185, 160}));
    EXPECT_EQ(small->getPosition(), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(small->getScale(), 0.5f);
    // The small moon has left the back by now, so its plain pointer is not used again; the big one
    // is looked up afresh as the last child, grown to its full 5.
    runTo(1.15f);
    EXPECT_EQ(countNamed(back, "particle_moon.plist"), 1);
    EXPECT_FLOAT_EQ(back->getChildren().back()->getScale(), 5);
    runTo(1.35f);
    EXPECT_EQ(countNamed(back, "particle_moon.plist"), 0);
}

TEST_F(MaSkill, DreamPutsTheOpponentToSleepForFiveSeconds) {
    for (const bool byMa : {true, false}) {
        SCOPED_TRACE(byMa ? "enemy" : "bear's side");
        GO_Chara* actor = actorOf(byMa);
        GO_Chara* opponent = opponentOf(byMa);
        launch(kDream, 0, byMa);
        runTo(0.75f);
        // The tilt runs from 0.5 to 0.8 s, so 0.25 s into it the angle is 70 * 0.25 / 0.3, about
        // 58.3 degrees. The expected sign is the same for both sides.
        EXPECT_NEAR(actor->getSpChara()->getRotation(), 70 * (0.25f / 0.3f), 1);
        EXPECT_EQ(buffOf(opponent, BUFF_SLEEP), nullptr);
        runTo(1.15f);
        EXPECT_NEAR(actor->getSpChara()->getRotation(), -30, kNear);
        runTo(1.4f);
        RefBuff* sleep = buffOf(opponent, BUFF_SLEEP);
        ASSERT_NE(sleep, nullptr) << "the blast reached it";
        EXPECT_FLOAT_EQ(sleep->getTimer()->getLimitTimer(), 1.0f);
        EXPECT_EQ(sleep->getCnt(), 5);
        runTo(2.2f);
        // The opponent of the first round acts in the second. Its buffs are cleared and its stamps
        // set to ready, so that it does not start its own turn asleep.
        opponent->getRefChara()->getBuffList().clear();
        for (RefPtr<RefStamp>& s : opponent->getRefChara()->getCmdStampList()) s->setState(STAMP_READY);
    }
}

TEST_F(MaSkill, LoveSpinsAndHopsThreeTimesThenHealsItsCurePoint) {
    for (const bool byMa : {true, false}) {
        SCOPED_TRACE(byMa ? "enemy" : "bear's side");
        GO_Chara* actor = actorOf(byMa);
        RefChara* chara = actor->getRefChara();
        // 100 out of 200 leaves room for the full 65, so no cap can hide a wrong amount. Reading
        // the attack of 40 instead of the defence would give 50 + 40 * 1.5 = 110, so the 165
        // expected below tells the two apart.
        chara->getHp()->setMax(200);
        chara->getHp()->setValue(100);
        chara->getAtk()->setValue(40);  // the cure point reads defence: CP(50, 1.0, 1.5) = 65
        RefStamp& love = launch(kLove, 0, byMa);
        for (const float hopAt : {0.5f + 0.65f, 1.3f + 0.65f, 2.1f + 0.65f}) {
            runTo(hopAt);
            EXPECT_NEAR(actor->getPositionY(), actor->getFirstPosi().y + 100, 0.5f) << hopAt;
        }
        runTo(2.85f);
        // The sound comes between 2.85 and 2.95 s and the hp changes only after it. Zero is
        // expected in the second round too, so the count of sounds has to start afresh with each
        // launch.
        EXPECT_EQ(played("se_sonorail_onepoint09.mp3"), 0);
        runTo(2.95f);
        EXPECT_EQ(played("se_sonorail_onepoint09.mp3"), 1);
        EXPECT_EQ(hp(actor), 100);
        runTo(3.1f);
        EXPECT_TRUE(love.getPlaying());
        runTo(3.2f);
        EXPECT_EQ(hp(actor), 165);
        EXPECT_FALSE(love.getPlaying());
    }
}

// Each sheep arcs from where it stepped aside to (100, 400) through the marcchagall's place
// aloft and (150, h), h = 200 + a draw modulo 300 taken when the sheep is made; halfway along,
// y = 0.125 * 700 + 0.375 * 600 + 0.375 * h + 0.125 * 400.
TEST_F(MaSkill, SheepArcOverToTheFixedPointAsHighAsTheDrawSays) {
    for (const int draw : {0, 299}) {
        SCOPED_TRACE(draw);
        launch(kSheep, 0, true);
        runTo(2.45f);
        // The draw is taken when the sheep is made at 2.5 s, so the generator is seeded just
        // before that; after an earlier seeding, another draw in between would shift the result.
        seedNextDraw(300, draw);
        runTo(2.55f);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(played("se_sonorail_magical26.mp3"), 1);
        GameObject* sheep = seen[0].object.get();
        // 1.65 s is 0.9 s of stepping aside plus 0.75 s, half of the arc.
        runTo(seen[0].time + 1.65f);
        ASSERT_NE(sheep, nullptr);
        const float h = 200.0f + float(draw);
        // The two draws are the ends of the range: h = 200 gives 87.5 + 225 + 75 + 50 = 437.5, h =
        // 499 about 549.6. The expected x is 346.25 for both, as the draw changes only the height.
        EXPECT_NEAR(sheep->getPositionY(), 87.5f + 225 + 0.375f * h + 50, 1);
        EXPECT_NEAR(sheep->getPositionX(), 0.125f * 630 + 0.375f * 530 + 0.375f * 150 + 0.125f * 100, 1);
        EXPECT_FLOAT_EQ(sheep->getScale(), 0.5f);
        runTo(6.5f);
        EXPECT_EQ(played("se_sonorail_magical26.mp3"), 3);
    }
}

TEST_F(MaSkill, MarcchagallSceneryComesOnce) {
    checkSceneryOnce<RefStampMarcchagallChange>("marcchagall", 5000, 5000);
}

}  // namespace
}  // namespace bb::test
