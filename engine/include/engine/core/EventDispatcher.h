#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"

namespace bb {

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

class EventListener : public Ref {
public:
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

protected:
    bool enabled_ = true;
};

// Single-touch listener. onTouchBegan claims the touch by returning true; only the
// claiming listener sees moved/ended/cancelled. With swallow on, a claimed touch is
// not offered to the listeners behind.
class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create() { return makeRef<EventListenerTouchOneByOne>(); }
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

private:
    bool swallow_ = false;
};

// SDL key names ("Escape", "Space", "1", "F11"...).
class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create() { return makeRef<EventListenerKeyboard>(); }
    std::function<void(const std::string& key)> onKeyPressed;
    std::function<void(const std::string& key)> onKeyReleased;
};

// Mouse wheel, for list views on the desktop. dy > 0 scrolls content up.
class EventListenerMouseWheel : public EventListener {
public:
    static RefPtr<EventListenerMouseWheel> create() { return makeRef<EventListenerMouseWheel>(); }
    std::function<void(Vec2 location, float dy)> onScroll;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Routes input to listeners. Scene-graph listeners are ordered front-most first (the
// reverse of drawing order) and only fire while their node is running and visible up
// the tree; fixed-priority listeners go by priority (lower first; negative before the
// scene graph, positive after). Events are queued by the platform and dispatched at the
// start of the frame.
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

    // Queue input (platform backends, scripted input, tests).
    void postTouch(TouchPhase phase, Vec2 designLocation);
    void postKey(const std::string& key, bool pressed);
    void postWheel(Vec2 designLocation, float dy);
    // Called by the Director at the start of a frame.
    void dispatchPendingEvents();
    // Immediate dispatch (tests): same routing as queued events.
    void dispatchTouch(TouchPhase phase, Vec2 designLocation);
    void dispatchKey(const std::string& key, bool pressed);
    void dispatchWheel(Vec2 designLocation, float dy);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bb
