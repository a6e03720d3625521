/*
 * Queues touch, key, text and wheel input and delivers it to listeners when dispatchPendingEvents
 * runs. Listeners are put in order afresh for an event: negative fixed priorities, then those
 * attached to nodes of the running scene from front to back, then the remaining fixed priorities.
 * Key, text and wheel events are broadcast to the live listeners in that order, whereas a touch is
 * offered at its start and its later phases go to those that claimed it. Handlers may add or
 * remove listeners during delivery, so the loops run over lists that hold their own references and
 * check liveness before calling.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace bb {
namespace {

struct TouchEvent {
    TouchPhase phase;
    Vec2 location;
    int id;
};
struct KeyEvent {
    std::string key;
    bool pressed;
};
struct TextEvent {
    std::string text;
};
struct WheelEvent {
    Vec2 location;
    float dy;
};
using PendingEvent = std::variant<TouchEvent, KeyEvent, TextEvent, WheelEvent>;

using ListenerList = std::vector<RefPtr<EventListener>>;

// Walks up the parent chain, so a node counts as its own descendant and a null node gives false.
bool isDescendantOrSelf(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Calls through a copy, so a callback that reassigns or drops its own function (or
// its listener) does not destroy the code that is running.
template <class Fn, class... Args>
auto invoke(const Fn& fn, Args&&... args) {
    const Fn copy = fn;
    return copy(std::forward<Args>(args)...);
}

}  // namespace

struct EventDispatcher::Impl {
    ListenerList listeners;  // in order of registration
    // Plain addresses that do not own the nodes; resuming a target or removing its listeners
    // erases its entry.
    std::unordered_set<const Node*> pausedTargets;
    uint64_t arrivals = 0;

    std::deque<PendingEvent> queue;

    RefPtr<Touch> touch;  // the touch now down
    // Listeners that returned true from onTouchBegan, in dispatch order. They are a subset of the
    // registered ones, because forget drops a listener from here at once.
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;

    // Asked again right before a call, since an earlier handler may have disabled, removed or
    // paused the listener. Without a node the two flags decide alone; with one, the node must also
    // be running and not paused.
    bool isLive(const EventListener* l) const {
        if (!l->registered_ || !l->enabled_) return false;
        const Node* n = l->target_;
        return !n || (n->isRunning() && !pausedTargets.count(n));
    }

    // Taking the listener out of the listeners list is left to the caller, who must keep a
    // reference to it until this returns.
    void forget(EventListener* l) {
        l->registered_ = false;
        l->target_ = nullptr;
        std::erase_if(claimers, [l](const auto& c) { return c.get() == l; });
    }

    // A second registration leaves the first node and priority in force; to move a listener,
    // remove it and then add it again.
    void add(const RefPtr<EventListener>& l, Node* node, int priority) {
        if (!l) return;
        if (l->registered_) {
            logWarn("EventDispatcher: listener is already registered");
            return;
        }
        l->registered_ = true;
        l->target_ = node;
        l->fixedPriority_ = priority;
        l->arrival_ = ++arrivals;
        listeners.push_back(l);
    }

    // The listeners of type T in dispatch order.
    template <class T>
    std::vector<RefPtr<T>> ordered() const {
        // Fixed priorities below 0 go to before, 0 and above to after, and node listeners are
        // grouped by node. Fixed priorities 5, -1 and 0 plus one visible node listener come out as
        // -1, node, 0, 5.
        std::vector<RefPtr<T>> before, after;
        std::unordered_map<const Node*, std::vector<T*>> byNode;
        for (const auto& l : listeners) {
            T* typed = dynamic_cast<T*>(l.get());
            if (!typed) continue;
            if (l->target_)
                byNode[l->target_].push_back(typed);
            else
                (l->fixedPriority_ < 0 ? before : after).push_back(RefPtr<T>(typed));
        }
        // std::sort is not stable, so arrival_ makes the earlier registration win between equal
        // priorities.
        const auto byPriority = [](const RefPtr<T>& a, const RefPtr<T>& b) {
            if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
            return a->arrival_ < b->arrival_;
        };
        std::sort(before.begin(), before.end(), byPriority);
        std::sort(after.begin(), after.end(), byPriority);

        std::vector<RefPtr<T>> out = std::move(before);
        // Node listeners are left out altogether when no scene is running, or when their node is
        // not in that scene.
        if (!byNode.empty()) {
            if (Scene* scene = Director::getInstance()->getRunningScene())
                collectFrontToBack(scene, byNode, out);
        }
        out.insert(out.end(), after.begin(), after.end());
        return out;
    }

    // Reverse of Node::visit: children with z >= 0 from the top down, then the node
    // itself, then its negative-z children. Invisible subtrees are skipped whole.
    template <class T>
    static void collectFrontToBack(const Node* node,
                                   const std::unordered_map<const Node*, std::vector<T*>>& byNode,
                                   std::vector<RefPtr<T>>& out) {
        if (!node->isVisible()) return;
        const auto found = byNode.find(node);
        const auto emit = [&](bool intercepting) {
            if (found == byNode.end()) return;
            // Listeners on one node keep their order of registration, because byNode was filled
            // from the listeners list.
            for (T* l : found->second)
                if (interceptsDescendants(l) == intercepting) out.push_back(RefPtr<T>(l));
        };
        // Intercepting listeners come ahead of the children, so a container can see a touch before
        // the nodes drawn on top of it.
        emit(true);
        const auto& kids = node->getChildren();
        size_t firstNonNegative = 0;
        // Relies on the children being sorted by z. For z values -2, 0 and 3 this stops at 1, and
        // the visit goes 3, 0, the node itself, then -2.
        while (firstNonNegative < kids.size() && kids[firstNonNegative]->getLocalZOrder() < 0)
            ++firstNonNegative;
        for (size_t i = kids.size(); i > firstNonNegative; --i)
            collectFrontToBack(kids[i - 1].get(), byNode, out);
        emit(false);
        for (size_t i = firstNonNegative; i > 0; --i) collectFrontToBack(kids[i - 1].get(), byNode, out);
    }

    template <class T>
    static bool interceptsDescendants(const T* l) {
        if constexpr (std::is_same_v<T, EventListenerTouchOneByOne>)
            return l->isInterceptDescendants();
        else
            return false;
    }

    // Calls fn(listener) for each live listener of type T, front-most first.
    template <class T, class Fn>
    void broadcast(Fn&& fn) {
        // A listener added by fn waits for the next event, as the order was fixed before the first
        // call.
        for (const auto& l : ordered<T>())
            if (isLive(l.get())) fn(*l);
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}
// Listeners can outlive the dispatcher, so their registered_ flag and target are reset here.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(const RefPtr<EventListener>& listener,
                                                             Node* node) {
    if (!node) {
        logWarn("EventDispatcher: scene-graph listener without a node ignored");
        return;
    }
    impl_->add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(const RefPtr<EventListener>& listener, int priority) {
    impl_->add(listener, nullptr, priority);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    impl_->forget(listener);
    // This may drop the last reference, so forget, which writes to the listener, has to run first.
    std::erase_if(impl_->listeners, [listener](const auto& l) { return l.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    impl_->pausedTargets.erase(node);
    // Keeps the listeners alive after the list lets go of them, until forget has reset them.
    ListenerList removed;
    std::erase_if(impl_->listeners, [&](const RefPtr<EventListener>& l) {
        if (l->target_ != node) return false;
        removed.push_back(l);
        return true;
    });
    for (const auto& l : removed) impl_->forget(l.get());
}

// Marks just this node, not its children. The mark belongs to the node, so listeners added to it
// later are silent too.
void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    if (node) impl_->pausedTargets.insert(node);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) { impl_->pausedTargets.erase(node); }

void EventDispatcher::removeAllEventListeners() {
    ListenerList all;
    all.swap(impl_->listeners);
    for (const auto& l : all) impl_->forget(l.get());
    impl_->claimers.clear();
    // A touch in progress ends here without onTouchCancelled; a dispatchTouch loop that is running
    // sees that d.touch has changed and stops.
    impl_->touch.reset();
}

size_t EventDispatcher::getListenerCount() const { return impl_->listeners.size(); }

// --- queue ----------------------------------------------------------------------------

void EventDispatcher::postTouch(TouchPhase phase, Vec2 designLocation, int touchId) {
    impl_->queue.push_back(TouchEvent{phase, designLocation, touchId});
}
void EventDispatcher::postKey(const std::string& key, bool pressed) {
    impl_->queue.push_back(KeyEvent{key, pressed});
}
void EventDispatcher::postText(const std::string& utf8) { impl_->queue.push_back(TextEvent{utf8}); }
void EventDispatcher::postWheel(Vec2 designLocation, float dy) {
    impl_->queue.push_back(WheelEvent{designLocation, dy});
}

void EventDispatcher::dispatchPendingEvents() {
    // Events posted by handlers wait for the next frame.
    std::deque<PendingEvent> events;
    events.swap(impl_->queue);
    for (const auto& e : events) {
        std::visit(
            [this](const auto& ev) {
                using E = std::decay_t<decltype(ev)>;
                if constexpr (std::is_same_v<E, TouchEvent>)
                    dispatchTouch(ev.phase, ev.location, ev.id);
                else if constexpr (std::is_same_v<E, KeyEvent>)
                    dispatchKey(ev.key, ev.pressed);
                else if constexpr (std::is_same_v<E, TextEvent>)
                    dispatchText(ev.text);
                else
                    dispatchWheel(ev.location, ev.dy);
            },
            e);
    }
}

// --- touches --------------------------------------------------------------------------

void EventDispatcher::dispatchTouch(TouchPhase phase, Vec2 designLocation, int touchId) {
    // Tracks one touch at a time. Began offers it to the listeners and records who claims it,
    // Moved goes to the remaining claimers, and Ended or Cancelled clears the state before telling
    // them.
    Impl& d = *impl_;
    if (phase == TouchPhase::Began) {
        if (d.touch) {
            if (d.touch->getId() != touchId) return;  // a second finger
            // The same finger again: its end was lost, so the old touch is abandoned.
            dispatchTouch(TouchPhase::Cancelled, d.touch->getLocation(), touchId);
        }
        auto touch = makeRef<Touch>();
        touch->setTouchInfo(touchId, designLocation);
        touch->setStartLocation(designLocation);
        // Set before any handler runs, so getActiveTouch already answers inside onTouchBegan.
        d.touch = touch;
        d.claimers.clear();

        std::vector<const Node*> refused;    // subtrees closed by intercepting listeners
        const Node* swallowScope = nullptr;  // an intercepting claim swallows past its subtree
        for (const auto& l : d.ordered<EventListenerTouchOneByOne>()) {
            const Node* target = l->getTarget();
            // A subtree's listeners stand next to each other in the order, so the first one
            // outside the scope means that the subtree is done.
            if (swallowScope && !(target && isDescendantOrSelf(target, swallowScope))) break;
            if (!d.isLive(l.get())) continue;
            // A refusal closes only what lies below the node; other listeners on the same node are
            // still asked, hence r != target.
            if (target && std::any_of(refused.begin(), refused.end(), [&](const Node* r) {
                    return r != target && isDescendantOrSelf(target, r);
                }))
                continue;
            const bool claimed = l->onTouchBegan && invoke(l->onTouchBegan, touch.get());
            // The local reference keeps this Touch alive, so a newer one cannot have the same
            // address and the comparison is dependable.
            if (d.touch != touch) return;  // a handler cancelled or restarted the touch
            if (!claimed) {
                if (l->isInterceptDescendants() && target) refused.push_back(target);
                continue;
            }
            if (!l->isRegistered()) continue;  // removed itself while claiming
            d.claimers.push_back(l);
            if (!l->isSwallowTouches()) continue;
            // A plain swallowing claim ends the search at once, while an intercepting one still
            // lets listeners within its subtree claim as well.
            if (!l->isInterceptDescendants() || !target) break;
            swallowScope = target;
        }
        return;
    }

    // Drops later phases of a finger ignored at Began and of a touch that is already over.
    if (!d.touch || d.touch->getId() != touchId) return;
    RefPtr<Touch> touch = d.touch;
    touch->setTouchInfo(touchId, designLocation);

    if (phase == TouchPhase::Moved) {
        // A handler can change d.claimers, which would invalidate iterators into it, so the loop
        // runs over a copy.
        const auto snapshot = d.claimers;
        for (const auto& l : snapshot) {
            if (d.touch != touch) return;
            // takeTouch or removal during this loop drops claimers.
            if (std::find(d.claimers.begin(), d.claimers.end(), l) == d.claimers.end()) continue;
            // A claimer found disabled or paused during a move loses the touch for good and will
            // not hear its end, even if it is enabled again.
            if (!d.isLive(l.get())) {
                std::erase(d.claimers, l);
                continue;
            }
            if (l->onTouchMoved) invoke(l->onTouchMoved, touch.get());
        }
        return;
    }

    // Ended / cancelled: the touch is over before the handlers run, so a handler may
    // start anything, including a new touch.
    auto claimers = std::move(d.claimers);
    d.claimers.clear();
    d.touch.reset();
    for (const auto& l : claimers) {
        if (!d.isLive(l.get())) continue;
        const auto& fn = phase == TouchPhase::Ended ? l->onTouchEnded : l->onTouchCancelled;
        if (fn) invoke(fn, touch.get());
    }
}

// Null when no touch is down. The dispatcher clears its touch before the end handlers run, so they
// should use the pointer passed to them.
Touch* EventDispatcher::getActiveTouch() const { return impl_->touch.get(); }

// Makes one claimer the sole owner of a touch that goes on. If a list and a button inside it both
// claimed, takeTouch with the list's listener cancels the button, and later moves reach the list
// alone.
bool EventDispatcher::takeTouch(EventListenerTouchOneByOne* taker) {
    Impl& d = *impl_;
    const auto held = std::find_if(d.claimers.begin(), d.claimers.end(),
                                   [taker](const auto& c) { return c.get() == taker; });
    // Also fails inside the taker's own onTouchBegan, because a claim is recorded after that
    // returns.
    if (!d.touch || held == d.claimers.end()) return false;
    std::vector<RefPtr<EventListenerTouchOneByOne>> others;
    for (const auto& c : d.claimers)
        if (c.get() != taker) others.push_back(c);
    // Narrowed before the cancel handlers run, so if one of them removes the taker, that removal
    // stands.
    d.claimers = {RefPtr<EventListenerTouchOneByOne>(taker)};
    RefPtr<Touch> touch = d.touch;
    for (const auto& l : others)
        if (d.isLive(l.get()) && l->onTouchCancelled) invoke(l->onTouchCancelled, touch.get());
    return true;
}

// --- keys, text, wheel ----------------------------------------------------------------

void EventDispatcher::dispatchKey(const std::string& key, bool pressed) {
    // No result is looked at, so a key handled in front still goes on to the listeners behind.
    impl_->broadcast<EventListenerKeyboard>([&](EventListenerKeyboard& l) {
        const auto& fn = pressed ? l.onKeyPressed : l.onKeyReleased;
        if (fn) invoke(fn, key);
    });
}

void EventDispatcher::dispatchText(const std::string& utf8) {
    if (utf8.empty()) return;
    impl_->broadcast<EventListenerTextInput>([&](EventListenerTextInput& l) {
        if (l.onText) invoke(l.onText, utf8);
    });
}

void EventDispatcher::dispatchWheel(Vec2 designLocation, float dy) {
    // There is no hit test: listeners receive the location and have to decide for themselves
    // whether it concerns them.
    impl_->broadcast<EventListenerMouseWheel>([&](EventListenerMouseWheel& l) {
        if (l.onScroll) invoke(l.onScroll, designLocation, dy);
    });
}

}  // namespace bb
