#pragma once

#include <cstddef>
#include <memory>

#include "engine/base/RefPtr.h"

namespace bb {

class Action;
class Node;

// Runs actions on their target nodes. A target with running actions is kept alive
// by the manager; Node::cleanup() removes them.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // An action that is already running (here or inside a running container) is
    // refused with a warning: run a clone instead.
    void addAction(const RefPtr<Action>& action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Advances every running action by dt.
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bb
