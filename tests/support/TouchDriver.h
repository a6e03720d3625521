#pragma once

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace bb::test {

// Runs a fresh scene and returns it (the Director holds it).
inline Scene* runFreshScene() {
    auto scene = Scene::create();
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    director->step(0);
    return scene.get();
}

inline EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

inline void touchDown(Vec2 p) { dispatcher()->dispatchTouch(TouchPhase::Began, p); }
inline void touchMove(Vec2 p) { dispatcher()->dispatchTouch(TouchPhase::Moved, p); }
inline void touchUp(Vec2 p) { dispatcher()->dispatchTouch(TouchPhase::Ended, p); }

inline void tap(Vec2 p) {
    touchDown(p);
    touchUp(p);
}

// A drag in even steps; the touch ends at `to` unless `release` is false.
inline void drag(Vec2 from, Vec2 to, int steps = 10, bool release = true) {
    touchDown(from);
    for (int i = 1; i <= steps; ++i) touchMove(from + (to - from) * (float(i) / float(steps)));
    if (release) touchUp(to);
}

}  // namespace bb::test
