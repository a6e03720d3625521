// Scaffold: routing is being written; until then events are accepted and dropped.
#include "engine/core/EventDispatcher.h"

namespace bb {

struct EventDispatcher::Impl {};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListenerWithSceneGraphPriority(const RefPtr<EventListener>&, Node*) {}
void EventDispatcher::addEventListenerWithFixedPriority(const RefPtr<EventListener>&, int) {}
void EventDispatcher::removeEventListener(EventListener*) {}
void EventDispatcher::removeEventListenersForTarget(Node*) {}
void EventDispatcher::pauseEventListenersForTarget(Node*) {}
void EventDispatcher::resumeEventListenersForTarget(Node*) {}
void EventDispatcher::removeAllEventListeners() {}
void EventDispatcher::postTouch(TouchPhase, Vec2) {}
void EventDispatcher::postKey(const std::string&, bool) {}
void EventDispatcher::postWheel(Vec2, float) {}
void EventDispatcher::dispatchPendingEvents() {}
void EventDispatcher::dispatchTouch(TouchPhase, Vec2) {}
void EventDispatcher::dispatchKey(const std::string&, bool) {}
void EventDispatcher::dispatchWheel(Vec2, float) {}

}  // namespace bb
