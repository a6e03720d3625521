#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "game/data/MissionFactory.h"

namespace bb::test {

// Every mission and event of the catalogue, in the order the game lists them.
inline const char* const kEveryMission[] = {"mission01", "mission02", "mission03",
                                            "mission04", "mission05", "event01"};

struct StagePlan {
    std::string mission, stage;
    int timeLimit = 0;

    // "mission/stage", as the battle simulator takes it.
    std::string path() const { return mission + "/" + stage; }
    // The same as a test name (which cannot hold a slash).
    std::string testName() const { return mission + "_" + stage; }
};
inline void PrintTo(const StagePlan& p, std::ostream* os) { *os << p.path(); }

// Every stage of every mission and of the event, in play order.
inline std::vector<StagePlan> everyStage() {
    std::vector<StagePlan> out;
    for (const char* id : kEveryMission)
        for (const auto& stage : MissionFactory::getInstance()->createMission(id)->getStageList())
            out.push_back({id, stage->getId(), stage->getTimeLimit()});
    return out;
}

}  // namespace bb::test
