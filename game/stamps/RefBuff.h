#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "game/battle/GameTimer.h"

namespace bb {

// The kinds of timed effect a fighter can be under. A character holds at most one of each.
enum BuffType : int32_t {
    BUFF_POISON = 1,
    BUFF_SLEEP = 2,
    BUFF_SEAL = 3,
    BUFF_ATK_UP = 100,
    BUFF_DEF_UP = 101,
    BUFF_ATK_DOWN = 200,
    BUFF_DEF_DOWN = 201,
    BUFF_SHIELD = 300,
};

// A timed effect on one fighter: it ticks once per timer limit and ends when its count runs
// out. Shared by the character's buff list and whatever projectile or actor carried it.
class RefBuff : public Ref {
public:
    static RefPtr<RefBuff> create() { return createWithInit<RefBuff>(); }
    bool init() { return true; }

    // Fresh tick timer, count and type; index, hit and value back to their defaults.
    // Returns this buff so a skill can build and hand it on in one expression.
    RefBuff* setup(float tick, int32_t count, BuffType type);

    virtual std::string getType() const { return type_; }
    virtual void setType(std::string type) { type_ = std::move(type); }
    virtual BuffType getBuffType() const { return buffType_; }
    virtual void setBuffType(BuffType type) { buffType_ = type; }
    // None until setup gives the buff its tick timer.
    virtual GameTimer* getTimer() const { return timer_.get(); }
    virtual void setTimer(std::unique_ptr<GameTimer> timer) { timer_ = std::move(timer); }
    virtual int32_t getCnt() const { return cnt_; }
    virtual void setCnt(int32_t cnt) { cnt_ = cnt; }
    // For a seal: which command stamp it holds.
    virtual int32_t getIndex() const { return index_; }
    virtual void setIndex(int32_t index) { index_ = index; }
    virtual bool getHit() const { return hit_; }
    virtual void setHit(bool hit) { hit_ = hit; }
    virtual float getValue01() const { return value01_; }
    virtual void setValue01(float value) { value01_ = value; }

private:
    std::string type_;
    BuffType buffType_ = static_cast<BuffType>(0);
    std::unique_ptr<GameTimer> timer_;
    int32_t cnt_ = 0;
    int32_t index_ = 0;
    bool hit_ = false;
    float value01_ = 0.0f;
};

}  // namespace bb
