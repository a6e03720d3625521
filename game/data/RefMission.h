#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/core/Lang.h"
#include "game/data/RefBattle.h"
#include "game/data/RefStage.h"

namespace bb {

// A chapter of the story or an event: its stages in play order. Clear state is saved
// per mission and stage id by the game manager, not kept here.
class RefMission : public Ref {
public:
    static RefPtr<RefMission> create();
    bool init() { return true; }

    virtual std::string getId() const { return id_; }
    virtual void setId(const std::string& id) { id_ = id; }
    virtual std::string getName() const { return tr(name_); }
    virtual void setName(const std::string& name) { name_ = name; }
    virtual std::string getDetail() const { return tr(detail_); }
    virtual void setDetail(const std::string& detail) { detail_ = detail; }
    // Battles belong to stages; this list stays empty in the catalogue.
    virtual BattleList getBattleList() const { return battleList_; }
    virtual void setBattleList(BattleList list) { battleList_ = std::move(list); }
    virtual std::string getStoryOp() const { return storyOp_; }
    virtual void setStoryOp(const std::string& id) { storyOp_ = id; }
    virtual std::string getStoryEnd() const { return storyEnd_; }
    virtual void setStoryEnd(const std::string& id) { storyEnd_ = id; }
    virtual int getLevel() const { return level_; }
    virtual void setLevel(int level) { level_ = level; }
    virtual int getBounas() const { return bounas_; }
    virtual void setBounas(int bounas) { bounas_ = bounas; }
    // Capacity of the home money tree once this mission's last stage is cleared.
    virtual int getTreeMoney() const { return treeMoney_; }
    virtual void setTreeMoney(int money) { treeMoney_ = money; }
    // A copy: changing it does not change the mission.
    virtual StageList getStageList() const { return stageList_; }
    virtual void setStageList(StageList list) { stageList_ = std::move(list); }

private:
    std::string id_, name_, detail_;
    BattleList battleList_;
    std::string storyOp_, storyEnd_;
    int level_ = 0, bounas_ = 0, treeMoney_ = 0;
    StageList stageList_;
};

using MissionList = std::vector<RefPtr<RefMission>>;

}  // namespace bb
