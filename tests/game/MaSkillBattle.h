#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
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
#include "support/BattleFixture.h"

namespace bb::test {

// Positions of the Ma skills are checked in points of the field; half a point of slack
// covers the frame steps and nothing more.
inline constexpr float kAt = 0.5f;

// Where the actor is at a moment of its skill, and how it is turned.
struct At {
    float t;
    Vec2 at;
    float turn = 0;        // the actor's rotation
    float spriteTurn = 0;  // its picture's rotation
};

// A skill seen from the actor: its path, when it attacks and with what, what it says.
struct Timeline {
    const char* name;
    Maker make;
    float on, off;  // attacking in between; on == off: it never attacks
    int ap;         // the attack point once it attacks; -1: whatever it had
    int apAfter;    // once it stops attacking; -1: unchecked
    float end;      // the stamp stops playing
    bool hits;      // the bear, held at home, is hurt on the way
    std::vector<At> path;
    std::vector<std::string> lines;
};

// One projectile: where and how it appears, and where it is a moment later.
struct Shot {
    float t;
    Vec2 at;
    int hitWidth, hitHeight, ap;
    bool stampId;
    const char* picture;  // file, or "shape" for a drawn one
    uint8_t opacity;      // of the picture
    float scale;
    bool buff;
    float later;  // that long after it appeared, it is
    Vec2 laterAt;
    float laterScale;
    float laterTurn;
};

struct Volley {
    const char* name;
    Maker make;
    std::vector<Shot> shots;
    const char* sound;
    int sounds;  // how often it is played
    bool hits;   // the bear, held at home, is hurt
};

// A Ma's skill on the two-actor battle of the bear skills: the madani stands in for the
// skill's owner and plays it from the enemy's home (530, 300) towards the bear held at
// (106, 300). The Ma has attack 10 and defence 4, so a cure point used as an attack point
// shows. Or the skill is played by a Ma that the bear has summoned as its ally.
class MaSkill : public BearSkill {
protected:
    static constexpr Vec2 kMaHome{530, 300};
    static constexpr Vec2 kBearHome{106, 300};

    void SetUp() override {
        BearSkill::SetUp();
        ma()->getRefChara()->getDef()->setValue(4);
    }

    RefStamp& launchOnMa(Maker make) { return launch(make, 0, true); }

    // Calls the Ma `id` as the bear's ally, its attack and defence both `maValue` (the bear's
    // ma), and runs until it has walked in and started its first stamp. None when it never
    // comes.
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

    std::vector<std::string> linesSince(size_t before) const {
        const std::vector<std::string> all = lines();
        return {all.begin() + long(std::min(before, all.size())), all.end()};
    }

    void checkPose(GO_Chara* actor, const At& p) const {
        EXPECT_NEAR(actor->getPositionX(), p.at.x, kAt) << "t=" << p.t;
        EXPECT_NEAR(actor->getPositionY(), p.at.y, kAt) << "t=" << p.t;
        EXPECT_NEAR(actor->getRotation(), p.turn, kAt) << "t=" << p.t;
        EXPECT_NEAR(actor->getSpChara()->getRotation(), p.spriteTurn, kAt) << "t=" << p.t;
    }

    // Plays the timeline's skill on the Ma and checks it at its moments.
    void checkTimeline(const Timeline& c) {
        GO_Chara* actor = ma();
        const int bearHp = hp(bear());
        const size_t before = lines().size();
        RefStamp& played = launchOnMa(c.make);
        std::multimap<float, std::function<void()>> checks;
        const bool attacks = c.on < c.off;
        if (attacks) {
            checks.emplace(c.on - kJustAfter, [&] { EXPECT_EQ(actor->getState(), GO_STATE_NORMAL); });
            checks.emplace(c.on + kJustAfter, [&] {
                EXPECT_EQ(actor->getState(), GO_STATE_ATTACK);
                if (c.ap >= 0) {
                    EXPECT_EQ(actor->getAttackPoint(), c.ap);
                }
            });
            checks.emplace(c.off - kJustAfter, [&] { EXPECT_EQ(actor->getState(), GO_STATE_ATTACK); });
            checks.emplace(c.off + kJustAfter, [&] {
                EXPECT_EQ(actor->getState(), GO_STATE_NORMAL);
                if (c.apAfter >= 0) {
                    EXPECT_EQ(actor->getAttackPoint(), c.apAfter);
                }
            });
        }
        for (const At& p : c.path) {
            checks.emplace(p.t, [&, p] {
                checkPose(actor, p);
                if (!attacks) {
                    EXPECT_EQ(actor->getState(), GO_STATE_NORMAL) << "t=" << p.t;
                }
            });
        }
        checks.emplace(c.end - kJustAfter, [&] { EXPECT_TRUE(played.getPlaying()); });
        checks.emplace(c.end + kJustAfter, [&] { EXPECT_FALSE(played.getPlaying()); });
        runChecks(std::move(checks));
        EXPECT_EQ(linesSince(before), c.lines);
        if (c.hits) {
            EXPECT_LT(hp(bear()), bearHp) << "it reaches the bear";
        } else {
            EXPECT_EQ(hp(bear()), bearHp);
        }
    }

    // Plays the volley's skill on the Ma and checks every projectile it throws.
    void checkVolley(const Volley& v) {
        const int bearHp = hp(bear());
        launchOnMa(v.make);
        std::multimap<float, std::function<void()>> checks;
        for (size_t i = 0; i < v.shots.size(); ++i) {
            const Shot& w = v.shots[i];
            const auto earlier = size_t(
                std::count_if(v.shots.begin(), v.shots.end(), [&](const Shot& o) { return o.t < w.t; }));
            checks.emplace(w.t - kJustAfter, [&, earlier] { EXPECT_EQ(seen.size(), earlier) << "not yet"; });
            checks.emplace(w.t + kJustAfter, [&, i, w] {
                ASSERT_GT(seen.size(), i);
                const Seen& s = seen[i];
                EXPECT_NEAR(s.time, w.t, kFrame + 1e-4f) << "shot " << i;
                EXPECT_NEAR(s.position.x, w.at.x, kAt) << "shot " << i;
                EXPECT_NEAR(s.position.y, w.at.y, kAt) << "shot " << i;
                EXPECT_EQ(s.hitWidth, w.hitWidth) << "shot " << i;
                EXPECT_EQ(s.hitHeight, w.hitHeight) << "shot " << i;
                EXPECT_EQ(s.attackPoint, w.ap) << "shot " << i;
                EXPECT_EQ(s.stampId, w.stampId ? "stamp_under_test" : "") << "shot " << i;
                EXPECT_EQ(s.picture, w.picture) << "shot " << i;
                EXPECT_FLOAT_EQ(s.scaleX, w.scale) << "shot " << i;
                EXPECT_EQ(s.hasBuff, w.buff) << "shot " << i;
                EXPECT_EQ(s.owner, ma());
                EXPECT_EQ(s.dest, bear());
                if (GameObject* object = s.object.get()) {
                    ASSERT_FALSE(object->getChildren().empty());
                    EXPECT_EQ(object->getChildren().front()->getOpacity(), w.opacity) << "shot " << i;
                }
            });
            checks.emplace(w.t + w.later, [&, i, w] {
                GameObject* object = i < seen.size() ? seen[i].object.get() : nullptr;
                ASSERT_NE(object, nullptr) << "shot " << i << " still flying";
                EXPECT_NEAR(object->getPositionX(), w.laterAt.x, kAt) << "shot " << i;
                EXPECT_NEAR(object->getPositionY(), w.laterAt.y, kAt) << "shot " << i;
                EXPECT_NEAR(object->getScaleX(), w.laterScale, 1e-3f) << "shot " << i;
                EXPECT_NEAR(object->getRotation(), w.laterTurn, kAt) << "shot " << i;
            });
        }
        runChecks(std::move(checks));
        float last = 0;
        for (const Shot& w : v.shots) last = std::max(last, w.t);
        runTo(last + 5.0f);
        EXPECT_EQ(seen.size(), v.shots.size()) << "exactly that many";
        EXPECT_EQ(played(v.sound), v.sounds);
        EXPECT_FALSE(stamp->getPlaying());
        if (v.hits) {
            EXPECT_LT(hp(bear()), bearHp);
        } else {
            EXPECT_EQ(hp(bear()), bearHp);
        }
    }

    // The cure: its particle (and sound, if any) at one moment, the heal at another.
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
};

// A battle against one Ma as the catalogue makes it, for the stamps that fire by themselves.
class MaBattle : public BattleFixture {
protected:
    // Starts a battle against `id`; returns once its entrance has ended and the battle runs.
    void fight(const std::string& id) {
        startBattle({id});
        ASSERT_TRUE(runUntilUnlocked());
        for (GO_Chara* fighter : {bear(), ma()}) {
            fighter->getRefChara()->getHp()->setMax(9999);
            fighter->getRefChara()->getHp()->setValue(9999);
        }
    }
    // The Ma's first auto stamp changes the line view's scenery (layers firstTag..lastTag) 0.3 s
    // after it fires on the first frame of the battle, and never again in that battle.
    template <class Stamp>
    void checkSceneryOnce(const std::string& id, int firstTag, int lastTag) {
        fight(id);
        const RefPtr<RefStamp> once = ma()->getRefChara()->getAutoStampList().at(0);
        ASSERT_NE(dynamic_cast<Stamp*>(once.get()), nullptr);
        run(kFrame);
        EXPECT_EQ(posted(once.get()), 1) << "fires on the first frame, whatever its timer";
        run(0.25f);
        EXPECT_EQ(scenery(lastTag), 0);
        run(0.1f);
        for (int tag = firstTag; tag <= lastTag; ++tag) {
            EXPECT_EQ(scenery(tag), 1) << tag;
        }
        run(10);
        EXPECT_EQ(posted(once.get()), 1);
        EXPECT_EQ(scenery(lastTag), 1) << "never again in this battle";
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
};

}  // namespace bb::test
