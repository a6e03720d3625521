/*
 * Runs actions on nodes, stepping them once per update. Each target with actions has one element,
 * reachable by node through byTarget and kept in stepping order in order. Adding starts the action
 * at once, while its first step comes from update(). Removal stops the action and empties its
 * slot; the leftovers are compacted immediately, or at the end of update() when one is in
 * progress.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace bb {

// Actions are removed by nulling their slot, so removal from inside a running action
// (a call-back that stops its own sequence, a node removing itself) is safe; empty
// slots and elements are compacted after each update.
struct ActionManager::Impl {
    struct Element {
        // A strong reference: the node stays alive while it has an element, which also keeps its
        // raw pointer valid as the byTarget key.
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Element>> order;
    std::unordered_map<const Node*, std::shared_ptr<Element>> byTarget;
    bool updating = false;

    Element* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second.get();
    }

    void stopAndClear(RefPtr<Action>& slot) {
        if (!slot) return;
        // The slot is emptied before stop() runs, so code called from there no longer finds the
        // action, and the local reference keeps it alive until stop() returns.
        RefPtr<Action> a = std::move(slot);
        a->stop();
    }

    void dropElement(const Node* target) {
        auto it = byTarget.find(target);
        if (it == byTarget.end()) return;
        std::shared_ptr<Element> e = it->second;
        // Unmapped before the actions stop: if a stop adds an action to the same node, it goes
        // into a fresh element instead of growing the list being walked below.
        byTarget.erase(it);
        e->removed = true;
        for (auto& slot : e->actions) stopAndClear(slot);
        if (!updating) compact();
    }

    void compact() {
        for (auto& e : order) {
            auto& v = e->actions;
            v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
            // Elements already marked removed are left out, because their node may have a newer
            // element under the same key, and erasing by node would unmap that one.
            if (v.empty() && !e->removed) {
                byTarget.erase(e->target.get());
                e->removed = true;
            }
        }
        std::vector<RefPtr<Node>> released;  // released last: a node's destructor may call back in
        auto dead = std::stable_partition(order.begin(), order.end(),
                                          [](const std::shared_ptr<Element>& e) { return !e->removed; });
        for (auto it = dead; it != order.end(); ++it) released.push_back(std::move((*it)->target));
        order.erase(dead, order.end());
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}
ActionManager::~ActionManager() = default;

void ActionManager::addAction(const RefPtr<Action>& action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        // One action object cannot drive two runs: the second would steal its state and
        // leave the first stepping an action whose target may be gone. Clone it instead.
        logWarn("runAction: the action is already running; run a clone to run it twice");
        return;
    }
    Impl::Element* e = impl_->find(target);
    if (!e) {
        auto fresh = std::make_shared<Impl::Element>();
        fresh->target = RefPtr<Node>(target);
        // The flag counts only for a new element; a target that already has one keeps its current
        // paused state.
        fresh->paused = paused;
        impl_->byTarget[target] = fresh;
        impl_->order.push_back(fresh);
        e = fresh.get();
    }
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : impl_->order) {
        if (e->removed) continue;
        for (auto& slot : e->actions) {
            if (slot.get() == action) {
                impl_->stopAndClear(slot);
                if (!impl_->updating) impl_->compact();
                return;
            }
        }
    }
}

// Stops only the earliest added match: of two actions with tag 5, the second keeps running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl::Element* e = impl_->find(target);
    if (!e) return;
    for (auto& slot : e->actions) {
        if (slot && slot->getTag() == tag) {
            impl_->stopAndClear(slot);
            break;
        }
    }
    if (!impl_->updating) impl_->compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Impl::Element* e = impl_->find(target);
    if (!e) return;
    for (auto& slot : e->actions)
        if (slot && slot->getTag() == tag) impl_->stopAndClear(slot);
    if (!impl_->updating) impl_->compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) { impl_->dropElement(target); }

void ActionManager::removeAllActions() {
    // Targets are collected first because dropElement() may compact order, which would invalidate
    // a loop over it.
    std::vector<const Node*> targets;
    for (auto& e : impl_->order)
        if (!e->removed) targets.push_back(e->target.get());
    for (const Node* t : targets) impl_->dropElement(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Impl::Element* e = impl_->find(target);
    if (!e) return nullptr;
    for (auto& slot : e->actions)
        if (slot && slot->getTag() == tag) return slot.get();
    return nullptr;
}

// Counts filled slots rather than the list size, since slots emptied during an update stay until
// it ends.
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Impl::Element* e = impl_->find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](const RefPtr<Action>& a) { return bool(a); }));
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    Impl::Element* e = impl_->find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(),
                      [tag](const RefPtr<Action>& a) { return a && a->getTag() == tag; }));
}

// A target without an element is ignored, and the pause is not remembered for actions added later.
void ActionManager::pauseTarget(Node* target) {
    if (Impl::Element* e = impl_->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::Element* e = impl_->find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    impl_->updating = true;
    // Elements added during this update start stepping next frame.
    const std::vector<std::shared_ptr<Impl::Element>> snapshot = impl_->order;
    for (const auto& e : snapshot) {
        if (e->removed || e->paused) continue;
        // The count is fixed up front: if the first of two actions adds a third, slots 0 and 1 are
        // stepped now and slot 2 waits for the next update. Access by index survives the list
        // reallocating.
        const size_t count = e->actions.size();
        for (size_t i = 0; i < count && !e->removed && !e->paused; ++i) {
            RefPtr<Action> a = e->actions[i];  // hold it: step may remove it
            if (!a) continue;
            a->step(dt);
            // The step may have removed this action or dropped the whole element; then it has
            // already been stopped and must not be stopped again.
            if (e->removed || i >= e->actions.size() || e->actions[i] != a) continue;
            if (a->isDone()) impl_->stopAndClear(e->actions[i]);
        }
    }
    impl_->updating = false;
    impl_->compact();
}

}  // namespace bb
