#pragma once

#include <cstdint>

#include "engine/base/RefPtr.h"

namespace bb {

class Node;

// Something that changes a node over time. The action manager calls step(dt) every
// frame until isDone(); a finished action is stopped and released.
//
// Timing: an interval action adds dt on every step, the first one included. An action
// started before frame N's action update has therefore advanced by that frame's dt
// when the update is over; one started during it (from a call-back) or later in the
// frame first steps in frame N+1.
//
// Containers (sequence, spawn, repeat, ease, targeted) never step their children:
// they start them, drive them with update(t) and stop them. update(1) is always the
// last call a finished child gets, so instant actions fire exactly once there.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    // Meaningful after a step.
    virtual bool isDone() const = 0;
    // t in 0..1 for interval actions; instant actions act on any call.
    virtual void update(float t) { (void)t; }

    // An unstarted copy with the same settings and tag.
    virtual RefPtr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    // The node the action was started on (differs from target for targeted actions).
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* t) { target_ = t; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    // Changes on every start and stop. A container reads it before running a child's
    // code and compares afterwards: a call-back may have stopped or restarted it.
    uint32_t runId() const { return runId_; }
    bool stillRunning(uint32_t id) const { return runId_ == id && target_ != nullptr; }
    template <class T>
    RefPtr<T> withTagOf(RefPtr<T> copy) const {
        if (copy) copy->setTag(tag_);
        return copy;
    }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;

private:
    uint32_t runId_ = 0;
};

// An action with a duration (instant actions have 0).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    RefPtr<FiniteTimeAction> cloneFinite() const;

protected:
    float duration_ = 0;
};

// Runs for duration seconds, mapping elapsed time to update(t).
class ActionInterval : public FiniteTimeAction {
public:
    // Times closer than this count as equal, so sums of frame times such as 6 × 1/60
    // end a 0.1 s action on the sixth frame rather than a frame late.
    static constexpr float kTimeEpsilon = 1e-5f;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_ - kTimeEpsilon; }
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    bool initWithDuration(float d);

private:
    double elapsed_ = 0;  // double: long actions stepped at 60 fps must not drift
};

// Happens once, on the first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

}  // namespace bb
