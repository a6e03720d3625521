#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BearSkillBattle.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SC_Main.h"
#include "game/battle/StampLineView.h"
#include "game/data/StampFactory.h"
#include "support/LineViewLog.h"

namespace bb::test {

// Positions on the field are checked to half a point: that covers the frame steps and nothing more.
inline constexpr float kAt = 0.5f;

// How the actor stands at one moment of its skill. Offsets are from its home with x counted
// towards the opponent, so one path fits a Ma (dir -1) and the same skill played on the bear's side.
struct Pose {
    float t = 0;
    std::optional<Vec2> offset = {};
    std::optional<float> rotation = {};        // the actor's, degrees
    std::optional<float> spriteRotation = {};  // its character picture's
    std::optional<float> scaleX = {};          // times its base scale
    std::optional<int> spriteOpacity = {};
    std::optional<GO_STATE> state = {};
    std::optional<int> ap = {};
};

// Where a shot is that long after it appeared: moved by `by` (x towards the opponent) or, for
// shots aimed at places of the battle layer, at `to`.
struct Flight {
    float after = 0;
    Vec2 by{};
    std::optional<Vec2> to = {};
};

// One thing thrown, from the call-back step that makes it.
struct Shot {
    float t = 0;
    Vec2 offset{};  // where it appears, from the actor's home (x towards the opponent)
    std::vector<Flight> flight = {};
    std::optional<Vec2> place = {};  // where it appears on the battle layer, instead of `offset`
};

// A shot that appears at t at a place of the battle layer, and where it is `later` after that.
inline Shot thrownAt(float t, Vec2 place, float later, Vec2 laterAt) {
    return {.t = t, .flight = {{.after = later, .to = laterAt}}, .place = place};
}

// What every shot of a skill looks like when it appears.
struct ShotLook {
    int hitWidth = 0, hitHeight = 0, ap = 0;
    bool stampId = false;
    std::string picture = "";  // the file, "shape" for a drawn one, "" for none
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
    bool mirrored = true;                     // false: the poses' x runs left to right on either side
    std::vector<std::string> lines = {};      // all the actor says, in order
    std::vector<std::string> onlyLines = {};  // when given, only these of the actor's lines count
    std::vector<std::string> sounds = {};     // played in this order (others may come between)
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

// Keeps the lines of `said` that are among `want`, in order: the battle's own announcements
// (buffs, damage) may stand between them.
inline std::vector<std::string> linesAmong(const std::vector<std::string>& said,
                                           const std::vector<std::string>& want) {
    std::vector<std::string> ours;
    for (const auto& line : said)
        if (std::find(want.begin(), want.end(), line) != want.end()) ours.push_back(line);
    return ours;
}

// Where the madani and the bear stand in the harness's battle.
constexpr Vec2 kMaHome{530, 300};
constexpr Vec2 kBearHome{106, 300};

// The skill harness for Ma stamps: the bear-skill battle (both fighters at attack and defence 10)
// in which a Ma skill is played by the madani (the enemy side, dir -1), mirrored by the bear's
// actor (dir +1), or by a Ma summoned as the bear's ally.
class MaSkill : public BearSkill {
protected:
    GO_Chara* actorOf(bool byMa) const { return byMa ? ma() : bear(); }
    GO_Chara* opponentOf(bool byMa) const { return byMa ? bear() : ma(); }
    // +1 when the actor's x offsets run left to right.
    float towards(bool byMa) const { return byMa ? -1.0f : 1.0f; }

    RefStamp& launchOnMa(Maker make) { return launch(make, 0, true); }

    // Plays the case's stamp and checks its timeline.
    void playScript(const ScriptCase& c) {
        GO_Chara* actor = actorOf(c.byMa);
        GO_Chara* opponent = opponentOf(c.byMa);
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
        addPoseChecks(checks, actor, c.poses, c.mirrored);
        addShotChecks(c, checks);
        runChecks(std::move(checks));

        const float lastShot = c.shots.empty() ? 0 : c.shots.back().t;
        runTo(std::max(c.end + 0.5f, lastShot + 2.5f));
        EXPECT_EQ(seen.size(), c.shots.size()) << "exactly that many shots";
        const std::vector<std::string> said = linesOf(actor, linesBefore);
        EXPECT_EQ(c.onlyLines.empty() ? said : linesAmong(said, c.onlyLines), c.lines);
        expectSoundsInOrder(c.sounds);
        if (c.hurts == true) {
            EXPECT_LT(hp(opponent), opponentHp) << "the opponent is hurt";
        } else if (c.hurts == false) {
            EXPECT_EQ(hp(opponent), opponentHp) << "the opponent is untouched";
        }
    }

    // Adds a check of every pose to `checks`, offsets from the actor's home as it is now.
    void addPoseChecks(std::multimap<float, std::function<void()>>& checks, GO_Chara* actor,
                       const std::vector<Pose>& poses, bool mirrored = true) const {
        const float x = mirrored ? static_cast<float>(battle()->getCharaDirection(actor)) : 1.0f;
        const Vec2 home = actor->getFirstPosi();
        const float baseScale = actor->getRefChara()->getBaseScale();
        for (const Pose& p : poses) {
            checks.emplace(p.t, [=] { checkPose(actor, p, home, x, baseScale); });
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

    // Runs frame by frame to t, counting the frames on which the target lost hp, and returns the
    // losses.
    std::vector<int> lossesUntil(GO_Chara* target, float t) {
        std::vector<int> losses;
        int last = hp(target);
        while (now() < t - 1e-4f) {
            runTo(now() + kFrame);
            const int current = hp(target);
            if (current < last) losses.push_back(last - current);
            last = current;
        }
        return losses;
    }

    // --- a Ma summoned as the bear's ally ------------------------------------------------------

    // Calls the Ma `id` as the bear's ally, its attack and defence both `maValue` (the bear's
    // ma), and runs until it has walked in and started its first stamp. None when it never comes.
    GO_Chara* summonAlly(const std::string& id, int maValue) {
        RefChara* chara = bear()->getRefChara();
        chara->getMa()->setMax(maValue);
        chara->getMa()->setValue(maValue);
        RefPtr<RefChara> ally = StampFactory::getInstance()->createChara(id);
        if (!ally) return nullptr;
        ally->setTimerSummons(std::make_unique<GameTimer>(30));
        chara->setNakamaCharaList({ally});
        chara->getSummonPower()->setTime(31);
        battle()->pressNakamaButton();
        for (float t = 0; t < 3; t += kFrame) {
            GO_Chara* go = battle()->getNakamaGo(SC_Main::kNakamaPlayer);
            if (go && go->getRefChara()->getNakamaState() == NAKAMA_ACTION) return go;
            Director::getInstance()->step(kFrame);
        }
        return nullptr;
    }

    // The ally drops the stamp it came with and plays a new one of that class instead, from its
    // home (the bear's); it stays on the field while that one plays.
    RefStamp& launchOnAlly(GO_Chara* ally, Maker make) {
        RefChara* chara = ally->getRefChara();
        ally->stopActionByTag(GO_Chara::kStampTag);
        for (auto& own : chara->getCmdStampList()) own->setPlaying(false);
        stamp = make();
        stamp->setStampId("stamp_under_test");
        chara->getCmdStampList().push_back(stamp);
        play(*stamp, ally);
        return *stamp;
    }

    // The projectiles on the field now, oldest first.
    std::vector<GameObject*> projectiles() const {
        std::vector<GameObject*> out;
        Node* layer = battle()->getLayerManager()->getChildByTag(SC_Main::kLayerProjectile);
        for (const auto& child : layer->getChildren())
            if (auto* object = dynamic_cast<GameObject*>(child.get())) out.push_back(object);
        return out;
    }

    // --- heals and scenery ----------------------------------------------------------------------

    // A heal of a launched skill: its particle on the actor (and its sound, if any) at one moment,
    // `amount` more hp for `healed` at another. `healed` starts at 100 of 200.
    void checkCure(GO_Chara* actor, GO_Chara* healed, float effectAt, const char* sound, float healAt,
                   int amount) {
        RefChara* chara = healed->getRefChara();
        chara->getHp()->setMax(200);
        chara->getHp()->setValue(100);
        const auto particles = [actor] { return countNamed(actor, "particle_girl_cure.plist"); };
        if (effectAt > 0) {
            runTo(effectAt - kJustAfter);
            EXPECT_EQ(particles(), 0);
        }
        runTo(effectAt + kJustAfter / 2);
        EXPECT_EQ(particles(), 1);
        if (sound) {
            EXPECT_EQ(played(sound), 1);
        }
        runTo(healAt - kJustAfter / 2);
        EXPECT_EQ(hp(healed), 100) << "the heal comes later";
        runTo(healAt + kJustAfter / 2);
        EXPECT_EQ(hp(healed), 100 + amount);
    }

    // The first auto stamp of the Ma `id`, as the catalogue makes it, on the enemy in the madani's
    // place (its character id set to `id`): the battle fires it on the next frame whatever its
    // charge, a sequence on the enemy actor brings the scenery layers firstTag..lastTag 0.3 s
    // later, and it never fires again in that battle, even charged.
    template <class Stamp>
    void checkSceneryOnce(const std::string& id, int firstTag, int lastTag) {
        RefPtr<RefChara> source = StampFactory::getInstance()->createChara(id);
        ASSERT_NE(source, nullptr);
        ASSERT_FALSE(source->getAutoStampList().empty());
        const RefPtr<RefStamp> once = source->getAutoStampList().front();
        ASSERT_NE(dynamic_cast<Stamp*>(once.get()), nullptr);
        RefChara* chara = ma()->getRefChara();
        chara->setCharaId(id);
        chara->getAutoStampList().push_back(once);
        ASSERT_EQ(scenery(lastTag), 0);
        run(kFrame);
        EXPECT_EQ(posted(once.get()), 1) << "fires on the first frame, whatever its timer";
        EXPECT_NE(ma()->getActionByTag(GO_Chara::kStampTag), nullptr) << "runs on the enemy actor";
        run(0.25f);
        EXPECT_EQ(scenery(lastTag), 0);
        run(0.1f);
        for (int tag = firstTag; tag <= lastTag; ++tag) {
            EXPECT_EQ(scenery(tag), 1) << tag;
        }
        EXPECT_EQ(ma()->getActionByTag(GO_Chara::kStampTag), nullptr);
        once->getTimer()->setTime(once->getTimer()->getLimitTimer());
        run(10);
        EXPECT_EQ(posted(once.get()), 1);
        EXPECT_EQ(scenery(lastTag), 1) << "never again in this battle";
        EXPECT_FALSE(once->doAutoStampPlay(battle(), ma()));
    }

    // How many scenery layers with that tag the line view has.
    int scenery(int tag) const {
        int n = 0;
        for (const auto& child : battle()->getStampLineView()->getBgBase()->getChildren())
            n += child->getTag() == tag;
        return n;
    }

    // How often the stamp was posted to the line view.
    int posted(const RefStamp* stamp) const {
        const auto list = battle()->getStampLineView()->getStampList();
        return int(std::count_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == stamp; }));
    }

private:
    static void checkPose(GO_Chara* actor, const Pose& p, Vec2 home, float x, float baseScale) {
        if (p.offset) {
            EXPECT_NEAR(actor->getPositionX(), home.x + x * p.offset->x, kAt) << "t=" << p.t;
            EXPECT_NEAR(actor->getPositionY(), home.y + p.offset->y, kAt) << "t=" << p.t;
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
        if (p.state) {
            EXPECT_EQ(actor->getState(), *p.state) << "t=" << p.t;
        }
        if (p.ap) {
            EXPECT_EQ(actor->getAttackPoint(), *p.ap) << "t=" << p.t;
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
            const Vec2 start = s.place ? *s.place : Vec2{home.x + x * s.offset.x, home.y + s.offset.y};
            checks.emplace(s.t - kJustAfter,
                           [&, s, madeBy] { EXPECT_EQ(seen.size(), madeBy(s.t - kJustAfter)); });
            checks.emplace(s.t + kJustAfter, [&, i, s, start] {
                ASSERT_GT(seen.size(), i) << "shot " << i;
                const Seen& got = seen[i];
                EXPECT_NEAR(got.time, s.t, kFrame + 1e-4f) << "shot " << i;
                EXPECT_NEAR(got.position.x, start.x, kNear) << "shot " << i;
                EXPECT_NEAR(got.position.y, start.y, kNear) << "shot " << i;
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
                    if (f.to) {
                        EXPECT_NEAR(object->getPositionX(), f.to->x, 1.0f) << "shot " << i;
                        EXPECT_NEAR(object->getPositionY(), f.to->y, 1.0f) << "shot " << i;
                        return;
                    }
                    EXPECT_NEAR(object->getPositionX() - seen[i].position.x, x * f.by.x, 0.5f)
                        << "shot " << i;
                    EXPECT_NEAR(object->getPositionY() - seen[i].position.y, f.by.y, 0.5f) << "shot " << i;
                });
            }
        }
    }
};

}  // namespace bb::test
