// The bear's sixteen skills played on a two-actor battle, checked at the moments they act.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "BearSkillBattle.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/RefBuff.h"
#include "game/stamps/RefStampBear.h"
#include "game/stamps/SkillPatterns.h"

namespace bb::test {
namespace {

// --- charges: body damage while attacking ---------------------------------------------------

struct PathPoint {
    // Seconds after the launch.
    float t;
    Vec2 offset;  // from home; x is mirrored for a Ma
};

struct ChargeCase {
    const char* name;
    Maker make;
    int copies;
    bool byMa;
    bool mirrored;  // a Ma runs the path with x flipped
    bool hits;      // the path crosses the opponent's home
    // Worked out for attack 10: the punch has 18 without copies and 36 with nine, so each copy
    // adds 2.
    int ap;
    float on, off, end;
    bool keepsAp;  // the attack point is not reset at the end
    // Left empty where another row of the same skill already checks the movement; then only the
    // attack window, the end and the damage are tested.
    std::vector<PathPoint> path;
};

// clang-format off
const ChargeCase kCharges[] = {
    // name                       class        copies Ma  mirror hits  AP   on    off   end   keepsAp
    {"punch",                     kPunch,      0, false, true,  true,  18,  0.5f, 1.1f, 1.1f, false,
     {{0.15f, {0, 100}}, {0.45f, {0, 0}}, {0.65f, {200, 0}}, {0.8f, {400, 0}}, {0.95f, {200, 0}}}},
    {"punch, nine copies",        kPunch,      9, false, true,  true,  36,  0.5f, 1.1f, 1.1f, false, {}},
    {"stomp",                     kStamp,      0, false, true,  true,  24,  1.1f, 1.5f, 1.8f, false,
     {{0.45f, {212, 250}}, {0.8f, {424, 500}}, {1.25f, {424, 225}}, {1.45f, {424, -25}}, {1.65f, {212, 0}}}},
    {"stomp, four copies",        kStamp,      4, false, true,  true,  32,  1.1f, 1.5f, 1.8f, false, {}},
    {"rolling",                   kRolling,    0, false, false, true,  19,  0.3f, 2.3f, 2.3f, false,
     {{0.55f, {0, 250}}, {1.05f, {250, 500}}, {1.55f, {500, 250}}, {2.05f, {250, 0}}}},
    {"rolling, nine copies",      kRolling,    9, false, false, true,  34,  0.3f, 2.3f, 2.3f, false, {}},
    {"rolling by a Ma",           kRolling,    0, true,  false, false, 19,  0.3f, 2.3f, 2.3f, false,
     {{1.05f, {250, 500}}, {1.55f, {500, 250}}}},
    {"tetsuzanko",                kTetsuzanko, 0, false, true,  true,  22,  0.7f, 0.8f, 1.3f, false,
     {{0.35f, {130, 0}}, {0.55f, {270, 0}}, {0.75f, {360, 0}}, {0.85f, {396, 0}}, {1.05f, {220, 0}}}},
    {"tetsuzanko, nine copies",   kTetsuzanko, 9, false, true,  true,  44,  0.7f, 0.8f, 1.3f, false, {}},
    {"tetsuzanko by a Ma",        kTetsuzanko, 0, true,  true,  true,  22,  0.7f, 0.8f, 1.3f, false,
     {{0.55f, {270, 0}}, {0.75f, {360, 0}}}},
    {"fire dance",                kFire,       9, false, true,  true,  105, 1.3f, 2.3f, 2.3f, true,
     {{1.2f, {0, 0}}, {1.55f, {250, 0}}, {1.8f, {500, 0}}, {2.05f, {250, 0}}}},
};
// clang-format on

class BearCharge : public BearSkill, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(BearCharge, AttacksWithItsPointOnlyBetweenItsStepsAndHitsTheOpponent) {
    const ChargeCase& c = GetParam();
    GO_Chara* actor = c.byMa ? ma() : bear();
    GO_Chara* opponent = c.byMa ? bear() : ma();
    // Flips x only for a Ma whose skill turns with it. Its tetsuzanko is expected at home.x - 270
    // after 0.55 s, while its rolling still goes to +250 and +500, away from the bear, and so
    // misses.
    const float mirror = c.byMa && c.mirrored ? -1.0f : 1.0f;
    const Vec2 home = actor->getFirstPosi();
    // Taken before the launch, since the charge may already have hit by the time the checks run.
    const int opponentHp = hp(opponent);
    RefStamp& played = launch(c.make, c.copies, c.byMa);

    // A multimap, because two checks can fall on the same moment: the punch has off and end both
    // at 1.1, giving two entries at 1.05 and two at 1.15. A plain map would silently drop the
    // second of each pair. The order of insertion above and below does not matter, as runChecks()
    // walks the keys in rising order.
    std::multimap<float, std::function<void()>> checks;
    // The switch is bracketed by 0.05 s: the punch is still normal at 0.45 and attacking at 0.55.
    checks.emplace(c.on - kJustAfter, [&] { EXPECT_EQ(actor->getState(), GO_STATE_NORMAL); });
    checks.emplace(c.on + kJustAfter, [&] {
        EXPECT_EQ(actor->getState(), GO_STATE_ATTACK);
        EXPECT_EQ(actor->getAttackPoint(), c.ap);
    });
    checks.emplace(c.off - kJustAfter, [&] { EXPECT_EQ(actor->getState(), GO_STATE_ATTACK); });
    checks.emplace(c.off + kJustAfter, [&] {
        EXPECT_EQ(actor->getState(), GO_STATE_NORMAL);
        // The point normally falls back to 0 with the attack state; the fire dance is the
        // exception and still shows its 105.
        EXPECT_EQ(actor->getAttackPoint(), c.keepsAp ? c.ap : 0);
    });
    checks.emplace(c.end - kJustAfter, [&] { EXPECT_TRUE(played.getPlaying()); });
    checks.emplace(c.end + kJustAfter, [&] { EXPECT_FALSE(played.getPlaying()); });
    for (const PathPoint& p : c.path) {
        // The point is copied because the loop variable is gone when the check runs. The other
        // captures are locals that outlive runChecks(), so references are enough.
        checks.emplace(p.t, [&, p] {
            EXPECT_NEAR(actor->getPositionX(), home.x + mirror * p.offset.x, kNear) << "t=" << p.t;
            EXPECT_NEAR(actor->getPositionY(), home.y + p.offset.y, kNear) << "t=" << p.t;
        });
    }
    runChecks(std::move(checks));
    // Compared only after the last check, when the play is over and the path has been run to its
    // end. Only the rolling by a Ma is expected to leave the opponent unhurt.
    if (c.hits) {
        EXPECT_LT(hp(opponent), opponentHp) << "the charge reaches the opponent";
    } else {
        EXPECT_EQ(hp(opponent), opponentHp);
    }
}

INSTANTIATE_TEST_SUITE_P(Charges, BearCharge, ::testing::ValuesIn(kCharges),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(BearSkill, TetsuzankoTurnsItsBackAndBreaksGuardsForItsHit) {
    Sprite* picture = bear()->getSpChara();
    launch(kTetsuzanko, 0);
    runTo(0.1f);
    EXPECT_TRUE(picture->isFlippedX()) << "back first: the opposite of its facing";
    EXPECT_FALSE(bear()->getGuardBreak());
    // The middle of the short attack window from 0.7 to 0.8.
    runTo(0.75f);
    EXPECT_TRUE(bear()->getGuardBreak());
    // Past the end at 1.3, so the reset has run and both the facing and the guard break must be
    // back to normal.
    runTo(1.4f);
    EXPECT_FALSE(picture->isFlippedX());
    EXPECT_FALSE(bear()->getGuardBreak()) << "the reset clears it";
}

// The turn to 1080 goes all three turns round (0.6 - 1.1 s), not the short way to where it is.
TEST_F(BearSkill, StompSpinsThePictureThreeWholeTurnsAboveTheOpponent) {
    Sprite* picture = bear()->getSpChara();
    launch(kStamp, 0);
    // 1080 degrees in 0.5 s is 2160 per second, starting at 0.6: 0.1 s later gives 216, 0.25 s
    // gives 540 and 0.4 s gives 864. The first and last rows lie outside the turn and show the
    // picture at rest.
    const struct {
        float t, rotation;
    } kSpin[] = {{0.5f, 0}, {0.7f, 216}, {0.85f, 540}, {1.0f, 864}, {1.12f, 1080}};
    for (const auto& s : kSpin) {
        runTo(s.t);
        // At that speed 2 degrees is about a millisecond of turning, so a late start or another
        // easing fails.
        EXPECT_NEAR(picture->getRotation(), s.rotation, 2) << "t=" << s.t;
    }
}

TEST_F(BearSkill, FireDanceSetsTwoFlamesOnThePictureAndTalksFirst) {
    Sprite* picture = bear()->getSpChara();
    // Lines spoken before the launch are left out by remembering how many there were.
    const size_t before = lines().size();
    launch(kFire, 0);
    runTo(0.35f);
    // Must stop here on failure, because the next line takes the last child, which is the flame
    // just added only if there is one.
    ASSERT_EQ(countNamed(picture, "particle_fire.plist"), 1);
    EXPECT_EQ(picture->getChildren().back()->getPosition(), (Vec2{285, 260}));
    runTo(0.85f);
    ASSERT_EQ(countNamed(picture, "particle_fire.plist"), 2);
    EXPECT_EQ(picture->getChildren().back()->getPosition(), (Vec2{85, 60}));
    runTo(1.35f);
    const std::vector<std::string> all = lines();
    EXPECT_EQ(std::vector<std::string>(all.begin() + long(before), all.end()),
              (std::vector<std::string>{"あちちっ", "あちちちっ", "森の怒り\nファイアー！！"}));
}

// Goes through pressStamp() on the battle instead of launch(), so the stamp has to sit in the
// panel and be ready before it can play.
TEST_F(BearSkill, APressedPunchPlaysFromThePanelAndTheBearComesHomeAfterwards) {
    RefPtr<RefStamp> punch = kPunch();
    RefChara* chara = bear()->getRefChara();
    chara->changeStampList(punch, 0);
    // Fills the stamp's timer to its limit, so that it counts as charged when it is pressed.
    punch->getTimer()->setTime(punch->getTimer()->getLimitTimer());
    const int maHp = hp(ma());
    ASSERT_TRUE(battle()->pressStamp(0));
    EXPECT_TRUE(punch->getPlaying());
    bool attacked = false;
    // Stepped frame by frame for 1.2 s, slightly longer than the 1.1 s punch, and the attack is
    // remembered once seen because the state is normal again at the end. State and point must
    // match in the same frame; 18 is the punch at attack 10 without copies.
    for (float t = 0; t < 1.2f; t += kFrame) {
        run(kFrame);
        attacked = attacked || (bear()->getState() == GO_STATE_ATTACK && bear()->getAttackPoint() == 18);
    }
    EXPECT_TRUE(attacked);
    EXPECT_LT(hp(ma()), maHp);
    EXPECT_FALSE(punch->getPlaying());
    run(0.1f);
    // Exact, unlike the path checks: the bear is put back on its home x and not merely near it.
    EXPECT_EQ(bear()->getPositionX(), bear()->getFirstPosi().x);
    EXPECT_NE(bear()->getActionByTag(GO_Chara::kIdleTag), nullptr) << "bobbing again";
}

// --- evades: up and out of reach, no damage ---------------------------------------------------

struct EvadeCase {
    const char* name;
    Maker make;
    int copies;
    bool byMa;
    // The jump is a parabola over one second, 1200 * t * (1 - t): 225 at 0.25, 300 at 0.5 and 108
    // at 0.9. Nine copies raise the peak to 390.
    std::vector<PathPoint> heights;  // offset.y above home
    // Copies of the manta lengthen the stay and not the height: with five, the way down and the
    // end come one second later, 3.9 instead of 2.9.
    float end;
};

// clang-format off
const EvadeCase kEvades[] = {
    {"jump",                         kJump,  0, false,
     {{0.25f, {0, 225}}, {0.5f, {0, 300}}, {0.9f, {0, 108}}}, 1.0f},
    {"jump, nine copies",            kJump,  9, false, {{0.5f, {0, 390}}}, 1.0f},
    {"manta",                        kManta, 0, false,
     {{0.25f, {0, 0}}, {0.45f, {0, 200}}, {1.6f, {0, 400}}, {2.55f, {0, 400}}, {2.75f, {0, 200}}}, 2.9f},
    {"manta, five copies stays 3 s", kManta, 5, false,
     {{0.6f, {0, 400}}, {3.55f, {0, 400}}, {3.75f, {0, 200}}}, 3.9f},
    {"manta by a Ma",                kManta, 0, true,  {{1.6f, {0, 400}}, {2.75f, {0, 200}}}, 2.9f},
};
// clang-format on

class BearEvade : public BearSkill, public ::testing::WithParamInterface<EvadeCase> {};

TEST_P(BearEvade, LeavesTheGroundForItsTimeWithoutAttacking) {
    const EvadeCase& c = GetParam();
    GO_Chara* actor = c.byMa ? ma() : bear();
    const Vec2 home = actor->getFirstPosi();
    RefStamp& played = launch(c.make, c.copies, c.byMa);
    std::multimap<float, std::function<void()>> checks;
    for (const PathPoint& p : c.heights) {
        checks.emplace(p.t, [&, p] {
            EXPECT_NEAR(actor->getPositionY(), home.y + p.offset.y, 0.5f) << "t=" << p.t;
            EXPECT_NEAR(actor->getPositionX(), home.x, kNear);
            // Sampled at each listed height, so an attack state at one of those moments fails the
            // row.
            EXPECT_EQ(actor->getState(), GO_STATE_NORMAL);
        });
    }
    checks.emplace(c.end - kJustAfter, [&] { EXPECT_TRUE(played.getPlaying()); });
    checks.emplace(c.end + kJustAfter, [&] {
        EXPECT_FALSE(played.getPlaying());
        // The wide margin of 30 is for the idle bobbing, which has started again and moves the
        // actor around its home height.
        EXPECT_NEAR(actor->getPositionY(), home.y, 30) << "down again, bobbing";
    });
    runChecks(std::move(checks));
}

// "manta, five copies stays 3 s" becomes MantaFiveCopiesStays3S.
INSTANTIATE_TEST_SUITE_P(Evades, BearEvade, ::testing::ValuesIn(kEvades),
                         [](const auto& info) { return caseName(info.param.name); });

// --- projectiles ----------------------------------------------------------------------------------

struct Throw {
    float t;
    Vec2 offset;  // from home, where it appears
    // Seconds after the throw for a second look at the position; 0 skips it.
    float travelAfter;
    Vec2 travel;  // from where it appeared, that long after
};

struct ProjectileCase {
    const char* name;
    Maker make;
    int copies;
    int draw;  // the next draw modulo 10, for the tongue
    // The point grows differently by skill: nine copies double the shock wave from 27 to 54 but
    // triple the sinkuzan from 23 to 69.
    int hitWidth, hitHeight, ap;
    bool carriesStampId;
    const char* picture;
    // Values at the moment the projectile is first seen. The tongue starts with no width, scale x
    // 0, and is anchored at its left edge.
    float scaleX, scaleY, rotation;
    Vec2 anchor;
    const char* sound;  // played when it is thrown, or later in its flight
    std::vector<Throw> throws;
};

// clang-format off
const ProjectileCase kProjectiles[] = {
    // name, class, copies, draw; hit box, AP, stamp id, picture; scale x, y, rotation, anchor; sound; throws
    {"tongue", kSha, 0, 5, 500, 100, 19, false, "kuma_sha.png", 0, 1, 0, {0, 0.5f},
     "se_sonorail_battle02.mp3", {{0.5f, {0, -100}, 0.15f, {0, 0}}}},
    {"tongue, nine copies", kSha, 9, 5, 500, 100, 47, false, "kuma_sha.png", 0, 1, 0, {0, 0.5f},
     "se_sonorail_battle02.mp3", {{0.5f, {0, -100}, 0, {}}}},
    {"shock wave", kShockWave, 0, 0, 250, 150, 27, false, "ef_wave.png", 1, 1, 0, {0.5f, 0.5f},
     "se_sonorail_battle02.mp3", {{2.1f, {0, -50}, 0.25f, {500, 0}}}},
    {"shock wave, nine copies", kShockWave, 9, 0, 250, 150, 54, false, "ef_wave.png", 1, 1, 0, {0.5f, 0.5f},
     "se_sonorail_battle02.mp3", {{2.1f, {0, -50}, 0, {}}}},
    {"salmon missile", kSalmonMissile, 0, 0, 200, 200, 33, false, "ef_salmon.png", 0.7f, 0.7f, -45,
     {0.5f, 0.5f}, "se_sonorail_explosion06.mp3", {{0.5f, {0, 0}, 0.2f, {50, 50}}}},
    {"salmon missile, nine copies", kSalmonMissile, 9, 0, 200, 200, 66, false, "ef_salmon.png", 0.7f, 0.7f,
     -45, {0.5f, 0.5f}, "se_sonorail_explosion06.mp3", {{0.5f, {0, 0}, 0, {}}}},
    {"sinkuzan", kSinkuzan, 0, 0, 100, 100, 23, true, "ef_sonic.png", 1, 1, 0, {0.5f, 0.5f},
     "se_sonorail_magical26.mp3",
     {{0.9f, {0, 400}, 0.15f, {300, 0}}, {1.5f, {0, 200}, 0.15f, {300, 0}}, {2.1f, {0, 0}, 0.15f, {300, 0}}}},
    {"sinkuzan, nine copies", kSinkuzan, 9, 0, 100, 100, 69, true, "ef_sonic.png", 1, 1, 0, {0.5f, 0.5f},
     "se_sonorail_magical26.mp3", {{0.9f, {0, 400}, 0, {}}, {1.5f, {0, 200}, 0, {}}, {2.1f, {0, 0}, 0, {}}}},
};
// clang-format on

class BearProjectile : public BearSkill, public ::testing::WithParamInterface<ProjectileCase> {};

TEST_P(BearProjectile, ThrowsItsProjectilesFromWhereTheBearIsWhenItThrows) {
    const ProjectileCase& c = GetParam();
    // The tongue rows use 5 because draws 0 to 2 make it bite the bear, and then nothing would be
    // thrown.
    seedNextDraw(10, c.draw);
    const Vec2 home = bear()->getFirstPosi();
    launch(c.make, c.copies);
    std::multimap<float, std::function<void()>> checks;
    for (size_t i = 0; i < c.throws.size(); ++i) {
        const Throw w = c.throws[i];
        // The throws are counted in order, so before throw i exactly i projectiles may exist; an
        // early or extra one fails here.
        checks.emplace(w.t - kJustAfter, [&, i] { EXPECT_EQ(seen.size(), i) << "not thrown yet"; });
        checks.emplace(w.t + kJustAfter, [&, i, w] {
            // The assertion leaves only this check, not the test. It keeps seen[i] from being read
            // past the end, and the later checks still run.
            ASSERT_EQ(seen.size(), i + 1);
            const Seen& s = seen[i];
            // A throw is noticed on a frame, so it may be off by one frame, with a little added
            // for rounding.
            EXPECT_NEAR(s.time, w.t, kFrame + 1e-4f);
            // The offset follows the bear as it moves: the sinkuzan is thrown from 400, then 200,
            // then 0 above home.
            EXPECT_NEAR(s.position.x, home.x + w.offset.x, kNear);
            EXPECT_NEAR(s.position.y, home.y + w.offset.y, kNear);
            EXPECT_EQ(s.hitWidth, c.hitWidth);
            EXPECT_EQ(s.hitHeight, c.hitHeight);
            EXPECT_EQ(s.attackPoint, c.ap);
            EXPECT_EQ(s.stampId, c.carriesStampId ? "stamp_under_test" : "");
            EXPECT_EQ(s.picture, c.picture);
            EXPECT_FLOAT_EQ(s.scaleX, c.scaleX);
            EXPECT_FLOAT_EQ(s.scaleY, c.scaleY);
            EXPECT_FLOAT_EQ(s.rotation, c.rotation);
            EXPECT_EQ(s.anchor, c.anchor);
            EXPECT_EQ(s.owner, bear());
            EXPECT_EQ(s.dest, ma());
        });
        if (w.travelAfter > 0) {
            checks.emplace(w.t + w.travelAfter, [&, i, w] {
                // Looks again whether the throw happened, because a failed check at the throw does
                // not stop this one.
                GameObject* object = i < seen.size() ? seen[i].object.get() : nullptr;
                ASSERT_NE(object, nullptr);
                // Measured from where the projectile appeared, not from home: the shock wave must
                // be 500 further right after 0.25 s.
                EXPECT_NEAR(object->getPositionX(), seen[i].position.x + w.travel.x, 0.5f);
                EXPECT_NEAR(object->getPositionY(), seen[i].position.y + w.travel.y, 0.5f);
            });
        }
    }
    runChecks(std::move(checks));
    // Two more seconds after the last throw, so that a surplus projectile would show up and a
    // sound played late in the flight is counted.
    runTo(c.throws.back().t + 2.0f);
    EXPECT_EQ(seen.size(), c.throws.size()) << "exactly that many";
    EXPECT_GE(played(c.sound), int(c.throws.size()));
    EXPECT_FALSE(stamp->getPlaying());
}

INSTANTIATE_TEST_SUITE_P(Projectiles, BearProjectile, ::testing::ValuesIn(kProjectiles),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(BearSkill, ShaBitesTheBearOnDrawsZeroToTwo) {
    for (int r = 0; r < 10; ++r) {
        seedNextDraw(10, r);
        // Read anew in each round, since earlier bites have already lowered it.
        const int before = hp(bear());
        launch(kSha, 0);
        runTo(0.55f);
        const bool bitten = hp(bear()) < before;
        EXPECT_EQ(bitten, r <= 2) << "r=" << r;
        // A play either bites or throws: on draws 0 to 2 no projectile may appear, on 3 to 9
        // exactly one.
        EXPECT_EQ(seen.size(), bitten ? 0u : 1u) << "r=" << r;
        // A bite's reaction is over by 1.1 s, so it cannot reach into the next round.
        runTo(1.5f);
    }
}

TEST_F(BearSkill, ShaSelfBiteIsATenthOfMaxHpWithReactionAndDefence) {
    struct Case {
        int def, lost;  // the 3 through the damage rule: minus defence, plus the bonus 1
    };
    // With defence 0 the loss is 3 - 0 + 1 = 4, leaving 31; with defence 2 it is 3 - 2 + 1 = 2,
    // leaving 33.
    for (const Case c : {Case{0, 4}, Case{2, 2}}) {
        RefChara* chara = bear()->getRefChara();
        // A tenth of 35 is 3.5, which counts as 3, so the case also pins the rounding down. The
        // maximum is set first so that the value fits under it.
        chara->getHp()->setMax(35);
        chara->getHp()->setValue(35);
        chara->getDef()->setValue(c.def);
        // Draw 1 is one of the three that bite.
        seedNextDraw(10, 1);
        launch(kSha, 0);
        const size_t before = lines().size();
        runTo(0.45f);
        EXPECT_EQ(hp(bear()), 35);
        runTo(0.55f);
        EXPECT_EQ(hp(bear()), 35 - c.lost) << "def " << c.def;
        EXPECT_EQ(bear()->getState(), GO_STATE_DAMAGE) << "a hit with reaction";
        EXPECT_EQ(lines().at(before), "（ガブっ）いたいっ！！");
        EXPECT_EQ(bear()->getActionByTag(GO_Chara::kStampTag), nullptr) << "the reaction cut the skill short";
        EXPECT_TRUE(stamp->getPlaying());
        runTo(1.1f);
        EXPECT_FALSE(stamp->getPlaying()) << "until the blink ends";
    }
}

TEST_F(BearSkill, HiraniHiraniBowsWithItsLines) {
    const size_t before = lines().size();
    launch(kHiraniHirani, 0);
    Sprite* picture = bear()->getSpChara();
    // Two bows, the first to 45 degrees and the second to 90. They are sampled halfway down, at
    // the lowest point and on the way up: 22.5, 45 and 0 for the first, 45, 90 and 45 for the
    // second.
    const std::pair<float, float> bows[] = {{0.45f, 22.5f}, {0.6f, 45}, {0.9f, 0},
                                            {1.65f, 45},    {1.8f, 90}, {2.35f, 45}};
    for (const auto& [t, angle] : bows) {
        runTo(t);
        EXPECT_NEAR(picture->getRotation(), angle, kNear) << "t=" << t;
    }
    runTo(2.65f);
    const std::vector<std::string> all = lines();
    const std::vector<std::string> said(all.begin() + long(before), all.end());
    const std::vector<std::string> want{"すみません", "今日のところは", "穏便にぃ！！",
                                        "ひゃー！！今だー！！"};
    // The attack-down announcement of the opponent may stand between them.
    std::vector<std::string> ours;
    // The filter keeps the order and any repeats, so a wanted line that is missing, doubled or out
    // of place still fails.
    for (const auto& line : said)
        if (std::find(want.begin(), want.end(), line) != want.end()) ours.push_back(line);
    EXPECT_EQ(ours, want);
}

// --- cures -----------------------------------------------------------------------------------------

struct CureCase {
    const char* name;
    Maker make;
    int copies;
    // The effect is the sound and the particles, the heal is the change in hp. They are 0.25 s
    // apart for the magokoro, 0.5 s for the shower and together for the coffee.
    float effectAt, healAt;
    int amount;
    // Left empty where the spoken lines are not checked again.
    std::vector<std::string> lines;
    float end;
};

// clang-format off
const CureCase kCures[] = {
    {"magokoro",              kMagokoro, 0, 1.2f, 1.45f, 32, {"　ま　", "　ご　", "　こ　", "　ろ　"}, 1.45f},
    {"magokoro, nine copies", kMagokoro, 9, 1.2f, 1.45f, 96, {}, 1.45f},
    {"coffee",                kCoffee,   0, 0.9f, 0.9f,  21,
     {"至高のノンカフェイン", "エグゼグティブ"}, 1.15f},
    {"coffee, nine copies",   kCoffee,   9, 0.9f, 0.9f,  42, {}, 1.15f},
    {"shower",                kShower,   0, 1.0f, 1.5f,  16, {"　リフレッシュ！！　"}, 1.5f},
    {"shower, nine copies",   kShower,   9, 1.0f, 1.5f,  32, {}, 1.5f},
};
// clang-format on

class BearCure : public BearSkill, public ::testing::WithParamInterface<CureCase> {};

TEST_P(BearCure, HealsByItsCurePointAfterTheCureEffect) {
    const CureCase& c = GetParam();
    RefChara* chara = bear()->getRefChara();
    // Half empty at 100 of 200, which leaves room for the largest heal: 96 from nine copies of
    // magokoro ends at 196 and is not cut off.
    chara->getHp()->setMax(200);
    chara->getHp()->setValue(100);
    chara->getAtk()->setValue(50);  // the cure point reads defence, not attack
    const size_t linesBefore = lines().size();
    seedNextDraw(3, 1);  // no attack up from the coffee, so no announcement among the lines
    launch(c.make, c.copies);
    runTo(c.effectAt - kJustAfter);
    EXPECT_EQ(played("se_sonorail_onepoint09.mp3"), 0);
    runTo(c.effectAt + kJustAfter / 2);
    EXPECT_EQ(played("se_sonorail_onepoint09.mp3"), 1);
    // These particles hang on the bear itself, while the flames of the fire dance hang on its
    // picture.
    EXPECT_EQ(countNamed(bear(), "particle_girl_cure.plist"), 1);
    // Does not apply to the coffee, whose heal has already happened when the effect is checked.
    if (c.healAt > c.effectAt) {
        EXPECT_EQ(hp(bear()), 100) << "the heal comes a moment later";
    }
    runTo(c.healAt + kJustAfter / 2);
    EXPECT_EQ(hp(bear()), 100 + c.amount);
    if (!c.lines.empty()) {
        const std::vector<std::string> all = lines();
        EXPECT_EQ(std::vector<std::string>(all.begin() + long(linesBefore), all.end()), c.lines);
    }
    runTo(c.end + kJustAfter);
    EXPECT_FALSE(stamp->getPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cures, BearCure, ::testing::ValuesIn(kCures),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(BearSkill, ShowerEndsThePoisonAtItsCureEffect) {
    RefChara* chara = bear()->getRefChara();
    // The 5 s timer is longer than the test, so the poison cannot tick by itself and a changed
    // count comes from the shower.
    chara->addBuff(makeBuff(5.0f, 10, BUFF_POISON));
    launch(kShower, 0);
    // Just before the cure effect at 1.0, to show that the poison lasts until then.
    runTo(0.95f);
    ASSERT_NE(buffOf(bear(), BUFF_POISON), nullptr);
    EXPECT_EQ(buffOf(bear(), BUFF_POISON)->getCnt(), 10);
    runTo(1.1f);
    RefBuff* poison = buffOf(bear(), BUFF_POISON);
    EXPECT_TRUE(poison == nullptr || poison->getCnt() == 0) << "ended, or ending at the next buff pass";
}

}  // namespace
}  // namespace bb::test
