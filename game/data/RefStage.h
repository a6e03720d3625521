/*
 * Stores what a stage is made of: its name and icon, its ordered battles, the ids of its opening
 * and closing story, and a few numbers such as level and time limit. It is plain data with no
 * checks, filled through setters after create(). The name goes through tr when read, while ids
 * come back as stored.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/core/Lang.h"
#include "game/data/RefBattle.h"

namespace bb {

// One stage of a mission: the battles fought in order, with a story before and after.
class RefStage : public Ref {
public:
    static constexpr int kNoTimeLimit = -1;

    static RefPtr<RefStage> create();
    bool init() { return true; }

    virtual std::string getId() const { return id_; }
    virtual void setId(const std::string& id) { id_ = id; }
    virtual std::string getIconId() const { return iconId_; }
    virtual void setIconId(const std::string& iconId) { iconId_ = iconId; }
    virtual std::string getName() const { return tr(name_); }
    virtual void setName(const std::string& name) { name_ = name; }
    // A copy: changing it does not change the stage.
    virtual BattleList getBattleList() const { return battleList_; }
    // Replaces the whole list; to add one battle, take a copy, change it and set it back.
    virtual void setBattleList(BattleList list) { battleList_ = std::move(list); }
    virtual int getBounas() const { return bounas_; }
    virtual void setBounas(int bounas) { bounas_ = bounas; }
    virtual std::string getStoryOp() const { return storyOp_; }
    virtual void setStoryOp(const std::string& id) { storyOp_ = id; }
    virtual std::string getStoryEnd() const { return storyEnd_; }
    virtual void setStoryEnd(const std::string& id) { storyEnd_ = id; }
    // 1 easy, 2 normal, 3 boss.
    virtual int getLevel() const { return level_; }
    virtual void setLevel(int level) { level_ = level; }
    // Seconds; kNoTimeLimit for none.
    virtual int getTimeLimit() const { return timeLimit_; }
    virtual void setTimeLimit(int seconds) { timeLimit_ = seconds; }

private:
    std::string id_, iconId_, name_;
    BattleList battleList_;
    int bounas_ = 0;
    std::string storyOp_, storyEnd_;
    int level_ = 0;
    // Starts at 0, which differs from kNoTimeLimit, so a stage without a limit must be given -1
    // explicitly.
    int timeLimit_ = 0;
};

using StageList = std::vector<RefPtr<RefStage>>;

}  // namespace bb
