// Cost of routing one tap through a scene: the listener order is rebuilt from the scene
// graph at every touch start, so this grows with the size of the running scene.
#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace {

using namespace bb;

// A scene of `nodes` nodes in groups of ten, one listener per group, none claiming the
// tap, so every listener is offered it (the worst case).
void BM_TapThroughScene(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    Director* director = Director::getInstance();
    auto scene = Scene::create();
    EventDispatcher* dispatcher = director->getEventDispatcher();
    for (int g = 0; g < nodes / 10; ++g) {
        auto group = Node::create();
        group->setContentSize({640, 1136});
        scene->addChild(group, g % 3);
        for (int i = 0; i < 9; ++i) group->addChild(Node::create(), i % 2 ? 1 : -1);
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [](Touch*) { return false; };
        dispatcher->addEventListenerWithSceneGraphPriority(l, group.get());
    }
    director->runWithScene(scene);
    director->step(0);
    for (auto _ : state) {
        dispatcher->dispatchTouch(TouchPhase::Began, {320, 568});
        dispatcher->dispatchTouch(TouchPhase::Ended, {320, 568});
    }
    state.SetItemsProcessed(state.iterations());
    Director::destroyInstance();
}
BENCHMARK(BM_TapThroughScene)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
