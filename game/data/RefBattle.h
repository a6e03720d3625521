/*
 * Holds the data of one battle as plain values behind virtual accessors. MissionFactory makes each
 * battle with create() and fills in the opponent's id; a BattleList then holds the battles of a
 * stage through RefPtr.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/data/RefEvent.h"

namespace bb {

// One fight of a stage, against one Ma of the character catalogue.
class RefBattle : public RefEvent {
public:
    static RefPtr<RefBattle> create();
    // Needs no setup, as the members carry their own defaults.
    bool init() { return true; }

    virtual std::string getCharaId() const { return charaId_; }
    virtual void setCharaId(const std::string& id) { charaId_ = id; }
    virtual int getEx() const { return ex_; }
    virtual void setEx(int ex) { ex_ = ex; }
    virtual std::string getDropStampId() const { return dropStampId_; }
    virtual void setDropStampId(const std::string& id) { dropStampId_ = id; }

private:
    std::string charaId_;
    int ex_ = 0;
    std::string dropStampId_;
};

using BattleList = std::vector<RefPtr<RefBattle>>;

}  // namespace bb
