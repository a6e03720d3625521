#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"

namespace bb {

class EventDispatcher;
class Node;

// One finger (or the left mouse button). Locations are design coordinates.
class Touch : public Ref {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    void setTouchInfo(int id, Vec2 location) {
        id_ = id;
        previous_ = location_;
        location_ = location;
    }
    void setStartLocation(Vec2 p) { start_ = previous_ = location_ = p; }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

// Base of all listeners. A listener is registered in one place at a time; callbacks
// must not own the listener's node (capture it raw or through WeakPtr), or the node
// would keep itself alive.
class EventListener : public Ref {
public:
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node of a scene-graph listener; null for fixed-priority ones.
    Node* getTarget() const { return target_; }

protected:
    bool enabled_ = true;

private:
    friend class EventDispatcher;
    bool registered_ = false;
    Node* target_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t arrival_ = 0;
};

// Single-touch listener. onTouchBegan claims the touch by returning true; only the
// claiming listeners see moved/ended/cancelled. With swallow on, a claimed touch is
// not offered to the listeners behind.
class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create() { return makeRef<EventListenerTouchOneByOne>(); }
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    // For scroll containers: the listener is offered a touch before the listeners of
    // its node's descendants, and a touch it refuses (onTouchBegan false) is not
    // offered to them at all, so a clipped-away child cannot be hit. A claimed touch
    // still goes to the children; swallowing then stops it past the node's subtree.
    // EventDispatcher::takeTouch takes the touch from the children once it turns out
    // to be a drag.
    void setInterceptDescendants(bool i) { intercept_ = i; }
    bool isInterceptDescendants() const { return intercept_; }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

private:
    bool swallow_ = false;
    bool intercept_ = false;
};

// SDL key names ("Escape", "Space", "1", "F11", "Backspace", "Return"...).
class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create() { return makeRef<EventListenerKeyboard>(); }
    std::function<void(const std::string& key)> onKeyPressed;
    std::function<void(const std::string& key)> onKeyReleased;
};

// Typed text (UTF-8), as the platform's text input delivers it; separate from key
// events so a keyboard layout or an input method decides what a key produces.
class EventListenerTextInput : public EventListener {
public:
    static RefPtr<EventListenerTextInput> create() { return makeRef<EventListenerTextInput>(); }
    std::function<void(const std::string& utf8)> onText;
};

// Mouse wheel, for list views on the desktop. dy is in wheel notches; dy > 0 scrolls
// content up (the wheel turned toward the user, as in a browser: later items come into
// view).
class EventListenerMouseWheel : public EventListener {
public:
    static RefPtr<EventListenerMouseWheel> create() { return makeRef<EventListenerMouseWheel>(); }
    std::function<void(Vec2 location, float dy)> onScroll;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Routes input to listeners. Scene-graph listeners are ordered front-most first (the
// reverse of drawing order) over the running scene, and only fire while their node is
// running, not paused and visible up the tree; fixed-priority listeners go by priority
// (lower first; negative before the scene graph, zero and positive after), ties in
// order of registration. Events are queued by the platform and dispatched at the
// start of the frame. Main thread only.
//
// One touch at a time: while a touch is down, touches with another id are ignored.
// A claimed touch stays with its listeners until it ends, as long as each stays
// registered and enabled and its node running and unpaused; one that drops out gets
// no further callbacks for that touch.
// Listeners may be added or removed from inside callbacks; a listener added during a
// dispatch sees the next event, a removed one gets no further callbacks.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(const RefPtr<EventListener>& listener, Node* node);
    void addEventListenerWithFixedPriority(const RefPtr<EventListener>& listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    size_t getListenerCount() const;

    // Queue input (platform backends, scripted input, tests).
    void postTouch(TouchPhase phase, Vec2 designLocation, int touchId = 0);
    void postKey(const std::string& key, bool pressed);
    void postText(const std::string& utf8);
    void postWheel(Vec2 designLocation, float dy);
    // Called by the Director at the start of a frame.
    void dispatchPendingEvents();
    // Immediate dispatch (tests): same routing as queued events.
    void dispatchTouch(TouchPhase phase, Vec2 designLocation, int touchId = 0);
    void dispatchKey(const std::string& key, bool pressed);
    void dispatchText(const std::string& utf8);
    void dispatchWheel(Vec2 designLocation, float dy);

    // The touch now down, or null.
    Touch* getActiveTouch() const;
    // Gives the active touch to `taker` alone: every other listener that claimed it gets
    // onTouchCancelled and nothing more. False when taker does not hold the touch.
    bool takeTouch(EventListenerTouchOneByOne* taker);

    // Whether some widget is waiting for typed text; the platform starts or stops its
    // text input (and an on-screen keyboard, where there is one) to match.
    void setTextInputWanted(bool wanted) { textInputWanted_ = wanted; }
    bool isTextInputWanted() const { return textInputWanted_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool textInputWanted_ = false;
};

}  // namespace bb
