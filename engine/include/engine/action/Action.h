#pragma once

#include "engine/base/RefPtr.h"

namespace bb {

class Node;

// Something that changes a node over time. The action manager calls step(dt) every
// frame until isDone(); a finished action is stopped and released.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // t in 0..1 for interval actions.
    virtual void update(float t) { (void)t; }

    virtual RefPtr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    // The node the action was started on (differs from target for targeted actions).
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* t) { target_ = t; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a duration (instant actions have 0).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

// Runs for duration seconds, mapping elapsed time to update(t).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    float getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float d);
    float elapsed_ = 0;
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
