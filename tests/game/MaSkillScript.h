#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BearSkillBattle.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "support/LineViewLog.h"

namespace bb::test {

// How the actor stands at one moment of its skill. Offsets are from its home with x counted
// towards the opponent, so one path fits a Ma (dir -1) and the same skill played on the bear's side.
struct Pose {
    float t = 0;
    std::optional<Vec2> offset = {};
    std::optional<float> rotation = {};        // the actor's, degrees
    std::optional<float> spriteRotation = {};  // its character picture's
    std::optional<float> scaleX = {};          // times its base scale
    std::optional<int> spriteOpacity = {};
};

// How far a shot has moved (x towards the opponent) that long after it appeared.
struct Flight {
    float after = 0;
    Vec2 by{};
};

// One thing thrown, from the call-back step that makes it.
struct Shot {
    float t = 0;
    Vec2 offset{};  // where it appears, from the actor's home (x towards the opponent)
    std::vector<Flight> flight = {};
};

// What every shot of a skill looks like when it appears.
struct ShotLook {
    int hitWidth = 0, hitHeight = 0, ap = 0;
    bool stampId = false;
    std::string picture = "";  // the file, or "shape" for a drawn one
    float scale = 1;
    bool buff = false;
};

// A Ma skill as a timeline: when it attacks and with what, where the actor is, what it says,
// plays and throws, and whether the opponent ends up hurt.
struct ScriptCase {
    const char* name = "";
    Maker make = nullptr;
    bool byMa = true;            // played by the madani; false: by the bear's actor, mirrored
    int drawMod = 0, draw = 0;   // the seeded generator's next draw modulo drawMod is draw
    float on = 0, off = 0;       // attacking in between; never when both are 0
    std::optional<int> ap = {};  // while attacking
    int apAfter = 0;             // once the attack is off
    bool absorbs = false;        // the absorb flag while attacking; it is off after the attack either way
    float end = 0;               // the stamp stops playing
    std::optional<BuffType> carries = {};  // the buff the actor carries just before the end, if any
    std::vector<Pose> poses = {};
    std::vector<std::string> lines = {};   // all the actor says, in order
    std::vector<std::string> sounds = {};  // played in this order (others may come between)
    ShotLook look = {};
    std::vector<Shot> shots = {};
    std::optional<bool> hurts = false;  // the opponent has lost hp by the end (unset: not checked)
};

// The same case played by the bear's actor, mirrored.
inline ScriptCase onTheBearsSide(ScriptCase c, const char* name) {
    c.name = name;
    c.byMa = false;
    return c;
}

// The ten pellets of a fan spray made at t: one after another every 0.1 s, the first steepest.
inline std::vector<Shot> fanShots(float t) {
    std::vector<Shot> shots;
    for (int i = 0; i < 10; ++i) {
        const auto fi = static_cast<float>(i);
        shots.push_back({t, {50, 50}, {{fi * 0.1f + 0.75f, {500, (fi * 100 - 1000) / 2}}}});
    }
    return shots;
}

// The bear-skill battle (both fighters at attack and defence 10) running Ma skills.
class MaSkill : public BearSkill {
protected:
    GO_Chara* actorOf(bool byMa) const { return byMa ? ma() : bear(); }
    GO_Chara* opponentOf(bool byMa) const { return byMa ? bear() : ma(); }
    // +1 when the actor's x offsets run left to right.
    float towards(bool byMa) const { return byMa ? -1.0f : 1.0f; }

    // Plays the case's stamp and checks its timeline.
    void playScript(const ScriptCase& c) {
        GO_Chara* actor = actorOf(c.byMa);
        GO_Chara* opponent = opponentOf(c.byMa);
        const float x = towards(c.byMa);
        const Vec2 home = actor->getFirstPosi();
        const float baseScale = actor->getRefChara()->getBaseScale();
        const int opponentHp = hp(opponent);
        const size_t linesBefore = postedLines(battle()).size();
        // On the bear's side the enemy keeps no stamps, so its thinking draws nothing meanwhile.
        if (!c.byMa) ma()->getRefChara()->getCmdStampList().clear();
        if (c.drawMod > 0) seedNextDraw(c.drawMod, c.draw);
        RefStamp& played = launch(c.make, 0, c.byMa);

        std::multimap<float, std::function<void()>> checks;
        if (c.on > 0 || c.off > 0) {
            checks.emplace(c.on - kJustAfter,
                           [&] { EXPECT_EQ(actor->getState(), GO_STATE_NORMAL) << "not yet"; });
            checks.emplace(c.on + kJustAfter, [&] {
                EXPECT_EQ(actor->getState(), GO_STATE_ATTACK);
                if (c.ap) {
                    EXPECT_EQ(actor->getAttackPoint(), *c.ap);
                }
                EXPECT_EQ(actor->getAbsorb(), c.absorbs);
            });
            checks.emplace(c.off - kJustAfter, [&] { EXPECT_EQ(actor->getState(), GO_STATE_ATTACK); });
            checks.emplace(c.off + kJustAfter, [&] {
                EXPECT_EQ(actor->getState(), GO_STATE_NORMAL);
                EXPECT_EQ(actor->getAttackPoint(), c.apAfter);
                EXPECT_FALSE(actor->getAbsorb());
            });
        }
        checks.emplace(c.end - kJustAfter, [&] {
            EXPECT_TRUE(played.getPlaying()) << "still playing";
            const RefBuff* carried = actor->getBuff();
            EXPECT_EQ(carried ? std::optional<BuffType>(carried->getBuffType()) : std::nullopt, c.carries);
        });
        checks.emplace(c.end + kJustAfter, [&] {
            EXPECT_FALSE(played.getPlaying()) << "ended";
            EXPECT_EQ(actor->getBuff(), nullptr) << "nothing carried any more";
        });
        for (const Pose& p : c.poses) {
            checks.emplace(p.t, [&, p] { checkPose(actor, p, home, x, baseScale); });
        }
        addShotChecks(c, checks);
        runChecks(std::move(checks));

        const float lastShot = c.shots.empty() ? 0 : c.shots.back().t;
        runTo(std::max(c.end + 0.5f, lastShot + 2.5f));
        EXPECT_EQ(seen.size(), c.shots.size()) << "exactly that many shots";
        EXPECT_EQ(linesOf(actor, linesBefore), c.lines);
        expectSoundsInOrder(c.sounds);
        if (c.hurts == true) {
            EXPECT_LT(hp(opponent), opponentHp) << "the opponent is hurt";
        } else if (c.hurts == false) {
            EXPECT_EQ(hp(opponent), opponentHp) << "the opponent is untouched";
        }
    }

    // What the actor's side of the line view got after the first `before` posts.
    std::vector<std::string> linesOf(GO_Chara* actor, size_t before) const {
        const bool side = battle()->isPlayer(actor);
        const std::vector<PostedLine> all = postedLines(battle());
        std::vector<std::string> out;
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].playerSide == side) out.push_back(all[i].text);
        return out;
    }

    void expectSoundsInOrder(const std::vector<std::string>& want) const {
        const std::vector<std::string> all = sounds();
        auto from = all.begin();
        for (const std::string& file : want) {
            from = std::find(from, all.end(), file);
            ASSERT_NE(from, all.end()) << file << " in order, among " << ::testing::PrintToString(all);
            ++from;
        }
    }

private:
    static void checkPose(GO_Chara* actor, const Pose& p, Vec2 home, float x, float baseScale) {
        if (p.offset) {
            EXPECT_NEAR(actor->getPositionX(), home.x + x * p.offset->x, 0.5f) << "t=" << p.t;
            EXPECT_NEAR(actor->getPositionY(), home.y + p.offset->y, 0.5f) << "t=" << p.t;
        }
        if (p.rotation) {
            EXPECT_NEAR(actor->getRotation(), *p.rotation, 0.5f) << "t=" << p.t;
        }
        if (p.spriteRotation) {
            EXPECT_NEAR(actor->getSpChara()->getRotation(), *p.spriteRotation, 0.5f) << "t=" << p.t;
        }
        if (p.scaleX) {
            EXPECT_NEAR(actor->getScaleX(), *p.scaleX * baseScale, 1e-3f) << "t=" << p.t;
        }
        if (p.spriteOpacity) {
            EXPECT_NEAR(actor->getSpChara()->getOpacity(), *p.spriteOpacity, 1) << "t=" << p.t;
        }
    }

    void addShotChecks(const ScriptCase& c, std::multimap<float, std::function<void()>>& checks) {
        const float x = towards(c.byMa);
        const Vec2 home = actorOf(c.byMa)->getFirstPosi();
        const auto madeBy = [&c](float t) {
            return size_t(
                std::count_if(c.shots.begin(), c.shots.end(), [t](const Shot& s) { return s.t < t; }));
        };
        for (size_t i = 0; i < c.shots.size(); ++i) {
            const Shot s = c.shots[i];
            checks.emplace(s.t - kJustAfter,
                           [&, s, madeBy] { EXPECT_EQ(seen.size(), madeBy(s.t - kJustAfter)); });
            checks.emplace(s.t + kJustAfter, [&, i, s, x, home] {
                ASSERT_GT(seen.size(), i) << "shot " << i;
                const Seen& got = seen[i];
                EXPECT_NEAR(got.time, s.t, kFrame + 1e-4f) << "shot " << i;
                EXPECT_NEAR(got.position.x, home.x + x * s.offset.x, kNear) << "shot " << i;
                EXPECT_NEAR(got.position.y, home.y + s.offset.y, kNear) << "shot " << i;
                EXPECT_EQ(got.hitWidth, c.look.hitWidth);
                EXPECT_EQ(got.hitHeight, c.look.hitHeight);
                EXPECT_EQ(got.attackPoint, c.look.ap);
                EXPECT_EQ(got.stampId, c.look.stampId ? "stamp_under_test" : "");
                EXPECT_EQ(got.picture, c.look.picture);
                EXPECT_FLOAT_EQ(got.scaleX, c.look.scale);
                EXPECT_EQ(got.hasBuff, c.look.buff);
                EXPECT_EQ(got.owner, actorOf(c.byMa));
                EXPECT_EQ(got.dest, opponentOf(c.byMa));
            });
            for (const Flight& f : s.flight) {
                checks.emplace(s.t + f.after, [&, i, f, x] {
                    GameObject* object = i < seen.size() ? seen[i].object.get() : nullptr;
                    ASSERT_NE(object, nullptr) << "shot " << i << " still flying";
                    EXPECT_NEAR(object->getPositionX() - seen[i].position.x, x * f.by.x, 0.5f)
                        << "shot " << i;
                    EXPECT_NEAR(object->getPositionY() - seen[i].position.y, f.by.y, 0.5f) << "shot " << i;
                });
            }
        }
    }
};

}  // namespace bb::test
