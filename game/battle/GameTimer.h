#pragma once

namespace bb {

// The game's one clock type: a time that grows toward a limit and stops there. Stamps
// charge with it, buffs tick with it, summon gauges fill with it and the battle clock
// runs on it. A plain object, owned by whoever made it.
class GameTimer {
public:
    explicit GameTimer(float limit = 0.0f) : limitTimer_(limit) {}
    virtual ~GameTimer() = default;

    // A limit of -1 is how the battle says "no time limit"; the timer itself treats it as
    // any other limit, so the battle simply stops updating it.
    virtual float getLimitTimer() const { return limitTimer_; }
    virtual void setLimitTimer(float limit) { limitTimer_ = limit; }
    virtual float getTime() const { return time_; }
    virtual void setTime(float time) { time_ = time; }

    // Time grows by dt but never past the limit.
    void update(float dt);
    bool isFull() const { return time_ >= limitTimer_; }

private:
    float limitTimer_;
    float time_ = 0.0f;
};

}  // namespace bb
