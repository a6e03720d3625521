#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BearSkillBattle.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/LayerManager.h"
#include "game/battle/StampLineView.h"
#include "support/LineViewLog.h"

namespace bb::test {

// Where a Ma skill has put its actor at one moment, and what the actor is doing then.
struct MaSample {
    float t;
    Vec2 offset;  // from home; +x is towards the opponent
    GO_STATE state = GO_STATE_NORMAL;
    int ap = 0;
    float rotation = 0;
};

// One projectile a skill throws: when it appears, where (battle-layer positions), and where it
// is `later` seconds after that.
struct MaThrow {
    float t;
    Vec2 start;
    Vec2 laterAt;
};

// A skill that throws projectiles alike (same hit box, attack point, picture, start scale).
struct MaThrowCase {
    const char* name;
    Maker make;
    bool byMa;
    std::vector<MaThrow> throws;
    float later;
    int hitBox, ap;
    const char* picture;  // "" for none
    float scale;
    bool carriesBuff;
    std::vector<std::string> lines;
    float end;
};

// A Ma skill played by the madani (dir -1) or, mirrored, by the bear standing in for the Ma's
// summoner side (dir +1), so that self-buffs and cures are seen on the side that plays.
class MaSkillPlay : public BearSkill {
protected:
    GO_Chara* actorOf(bool byMa) const { return byMa ? ma() : bear(); }
    GO_Chara* opponentOf(bool byMa) const { return byMa ? bear() : ma(); }

    // Adds a check of every sample to `checks`.
    void expectSamples(std::multimap<float, std::function<void()>>& checks, GO_Chara* actor,
                       const std::vector<MaSample>& samples) {
        const float dir = static_cast<float>(battle()->getCharaDirection(actor));
        const Vec2 home = actor->getFirstPosi();
        for (const MaSample& s : samples) {
            checks.emplace(s.t, [actor, home, dir, s] {
                EXPECT_NEAR(actor->getPositionX(), home.x + dir * s.offset.x, 0.5f) << "t=" << s.t;
                EXPECT_NEAR(actor->getPositionY(), home.y + s.offset.y, 0.5f) << "t=" << s.t;
                EXPECT_EQ(actor->getState(), s.state) << "t=" << s.t;
                EXPECT_EQ(actor->getAttackPoint(), s.ap) << "t=" << s.t;
                EXPECT_NEAR(actor->getRotation(), s.rotation, kNear) << "t=" << s.t;
            });
        }
    }

    // Lines posted on the actor's side since `before` lines stood in the view, in order; the
    // opponent's reactions to a hit stand on the other side.
    std::vector<std::string> linesSince(size_t before, GO_Chara* actor) const {
        const std::vector<PostedLine> all = postedLines(battle());
        const bool playerSide = actor == bear();
        std::vector<std::string> out;
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].playerSide == playerSide) out.push_back(all[i].text);
        return out;
    }

    // Plays the case and checks every projectile when it appears and `later` after, the lines and
    // the end of the play.
    void expectThrows(const MaThrowCase& c) {
        GO_Chara* actor = actorOf(c.byMa);
        const size_t before = lines().size();
        RefStamp& skill = launch(c.make, 0, c.byMa);
        std::multimap<float, std::function<void()>> checks;
        for (size_t i = 0; i < c.throws.size(); ++i) {
            const MaThrow w = c.throws[i];
            checks.emplace(w.t - kJustAfter,
                           [this, i, w] { EXPECT_LE(seen.size(), i) << "not yet at " << w.t; });
            checks.emplace(w.t + kJustAfter, [this, &c, actor, i, w] {
                ASSERT_GT(seen.size(), i) << "thrown at " << w.t;
                const Seen& s = seen[i];
                EXPECT_NEAR(s.time, w.t, kFrame + 1e-4f) << i;
                EXPECT_NEAR(s.position.x, w.start.x, kNear) << i;
                EXPECT_NEAR(s.position.y, w.start.y, kNear) << i;
                EXPECT_EQ(s.hitWidth, c.hitBox);
                EXPECT_EQ(s.hitHeight, c.hitBox);
                EXPECT_EQ(s.attackPoint, c.ap);
                EXPECT_EQ(s.picture, c.picture);
                EXPECT_FLOAT_EQ(s.scaleX, c.scale);
                EXPECT_EQ(s.hasBuff, c.carriesBuff);
                EXPECT_EQ(s.owner, actor);
                EXPECT_EQ(s.dest, opponentOf(c.byMa));
            });
            checks.emplace(w.t + c.later, [this, i, w] {
                GameObject* object = i < seen.size() ? seen[i].object.get() : nullptr;
                ASSERT_NE(object, nullptr) << i;
                EXPECT_NEAR(object->getPositionX(), w.laterAt.x, 1.0f) << i;
                EXPECT_NEAR(object->getPositionY(), w.laterAt.y, 1.0f) << i;
            });
        }
        checks.emplace(c.end - kJustAfter, [&skill] { EXPECT_TRUE(skill.getPlaying()); });
        checks.emplace(c.end + kJustAfter, [&skill] { EXPECT_FALSE(skill.getPlaying()); });
        runChecks(std::move(checks));
        EXPECT_EQ(linesSince(before, actor), c.lines);
        runTo(std::max(c.end, c.throws.back().t + c.later) + 1.0f);
        EXPECT_EQ(seen.size(), c.throws.size()) << "exactly that many";
    }

    // A once-per-battle scenery stamp in the enemy's auto list: the battle fires it on the next
    // frame whatever its charge, the scenery of `charaId` (its first layer is tagged 5000) arrives
    // 0.3 s later from a sequence on the enemy actor, and it never fires again.
    void expectSceneryOnce(const RefPtr<RefStamp>& stamp, const std::string& charaId) {
        RefChara* chara = ma()->getRefChara();
        chara->setCharaId(charaId);
        chara->getAutoStampList().push_back(stamp);
        Node* scenery = battle()->getStampLineView()->getBgBase();
        ASSERT_EQ(scenery->getChildByTag(kFirstSceneryTag), nullptr);
        run(kFrame);
        ASSERT_NE(ma()->getActionByTag(GO_Chara::kStampTag), nullptr) << "fired, at no charge";
        run(0.25f);
        EXPECT_EQ(scenery->getChildByTag(kFirstSceneryTag), nullptr);
        run(0.1f);
        EXPECT_NE(scenery->getChildByTag(kFirstSceneryTag), nullptr);
        EXPECT_EQ(ma()->getActionByTag(GO_Chara::kStampTag), nullptr);
        stamp->getTimer()->setTime(stamp->getTimer()->getLimitTimer());
        run(kFrame);
        EXPECT_EQ(ma()->getActionByTag(GO_Chara::kStampTag), nullptr) << "once per battle, even charged";
        EXPECT_FALSE(stamp->doAutoStampPlay(battle(), ma()));
    }
    static constexpr int kFirstSceneryTag = 5000;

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
};

}  // namespace bb::test
