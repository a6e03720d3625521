#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "game/data/RefBattle.h"
#include "game/data/RefMission.h"
#include "game/data/RefStage.h"

namespace bb {

// Builds missions, their stages and battles from the catalogue, by id.
class MissionFactory {
public:
    static MissionFactory* getInstance();

    // An id outside the catalogue gives a mission with only that id and no stages.
    RefPtr<RefMission> createMission(const std::string& id) const;
    RefPtr<RefStage> createStage(const std::string& id, const std::string& storyOp,
                                 const std::string& storyEnd, const std::string& iconId, int level,
                                 int timeLimit, int bonus) const;
    RefPtr<RefBattle> createBattle(const std::string& charaId) const;
};

}  // namespace bb
