#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BearSkillBattle.h"
#include "game/battle/GO_Chara.h"

namespace bb::test {

// A Ma skill checked at chosen times, played by the madani (the enemy side, dir -1) or, as an
// ally would play it, by the bear (dir +1). Attack 10 and defence 10 on both fighters.
class MaSkillCheck : public BearSkill {
public:
    struct PathPoint {
        float t;
        Vec2 offset;  // from home; x points at the opponent unless the path is fixed
    };
    // A body charge: attacking with `ap` only from `on` to `off`, playing until `end`.
    struct Charge {
        bool byMa;
        bool fixed;  // the path is not mirrored
        bool hits;   // the path reaches the opponent's home
        int ap;
        float on, off, end;
        std::vector<PathPoint> path;
    };

protected:

    GO_Chara* actorOf(bool byMa) const { return byMa ? ma() : bear(); }
    GO_Chara* opponentOf(bool byMa) const { return byMa ? bear() : ma(); }

    // Plays the stamp and checks the charge; returns the lines said during it.
    std::vector<std::string> checkCharge(Maker make, const Charge& c) {
        GO_Chara* actor = actorOf(c.byMa);
        GO_Chara* opponent = opponentOf(c.byMa);
        const float forward = c.byMa && !c.fixed ? -1.0f : 1.0f;
        const Vec2 home = actor->getFirstPosi();
        const int opponentHp = hp(opponent);
        const size_t linesBefore = lines().size();
        RefStamp& played = launch(make, 0, c.byMa);
        std::multimap<float, std::function<void()>> checks;
        checks.emplace(c.on - kJustAfter, [&] { EXPECT_EQ(actor->getState(), GO_STATE_NORMAL); });
        checks.emplace(c.on + kJustAfter, [&] {
            EXPECT_EQ(actor->getState(), GO_STATE_ATTACK);
            EXPECT_EQ(actor->getAttackPoint(), c.ap);
        });
        checks.emplace(c.off - kJustAfter, [&] { EXPECT_EQ(actor->getState(), GO_STATE_ATTACK); });
        checks.emplace(c.off + kJustAfter, [&] { EXPECT_EQ(actor->getState(), GO_STATE_NORMAL); });
        checks.emplace(c.end - kJustAfter, [&] { EXPECT_TRUE(played.getPlaying()); });
        checks.emplace(c.end + kJustAfter, [&] { EXPECT_FALSE(played.getPlaying()); });
        for (const PathPoint& p : c.path) {
            checks.emplace(p.t, [&, p] {
                EXPECT_NEAR(actor->getPositionX(), home.x + forward * p.offset.x, 0.5f) << "t=" << p.t;
                EXPECT_NEAR(actor->getPositionY(), home.y + p.offset.y, 0.5f) << "t=" << p.t;
            });
        }
        runChecks(std::move(checks));
        if (c.hits) {
            EXPECT_LT(hp(opponent), opponentHp) << "the charge reaches the opponent";
        } else {
            EXPECT_EQ(hp(opponent), opponentHp);
        }
        const std::vector<std::string> all = lines();
        return {all.begin() + long(linesBefore), all.end()};
    }
};

// Keeps the lines of `said` that are among `want`, in order: the battle's own announcements
// (buffs, damage) may stand between them.
inline std::vector<std::string> linesAmong(const std::vector<std::string>& said,
                                           const std::vector<std::string>& want) {
    std::vector<std::string> ours;
    for (const auto& line : said)
        if (std::find(want.begin(), want.end(), line) != want.end()) ours.push_back(line);
    return ours;
}

}  // namespace bb::test
