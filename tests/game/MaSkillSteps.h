#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BearSkillBattle.h"
#include "game/battle/GO_Chara.h"
#include "support/LineViewLog.h"

namespace bb::test {

// Where a Ma skill has put its actor at one moment, and what the actor is doing then.
struct Sample {
    float t;
    Vec2 offset;  // from home; +x is towards the opponent
    GO_STATE state = GO_STATE_NORMAL;
    int ap = 0;
    float rotation = 0;
};

// A Ma skill played by the madani (dir -1) or, mirrored, by the bear standing in for the Ma's
// summoner side (dir +1), so that self-buffs and cures are seen on the side that plays.
class MaSkill : public BearSkill {
protected:
    GO_Chara* actorOf(bool byMa) const { return byMa ? ma() : bear(); }
    GO_Chara* opponentOf(bool byMa) const { return byMa ? bear() : ma(); }

    // Adds a check of every sample to `checks`.
    void expectSamples(std::multimap<float, std::function<void()>>& checks, GO_Chara* actor,
                       const std::vector<Sample>& samples) {
        const float dir = static_cast<float>(battle()->getCharaDirection(actor));
        const Vec2 home = actor->getFirstPosi();
        for (const Sample& s : samples) {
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
