/*
 * Maps scene names to factories and builds scenes from them on demand. add() fills one shared map,
 * create() calls the factory found under a name, and replaceRunning() passes the new scene to the
 * Director, so a scene has to be added before it can be opened.
 */
#include "game/core/SceneRegistry.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace bb {
namespace {

std::map<std::string, SceneRegistry::Factory, std::less<>>& factories() {
    static std::map<std::string, SceneRegistry::Factory, std::less<>> map;
    return map;
}

}  // namespace

// Adding a name again replaces its earlier factory.
void SceneRegistry::add(const std::string& name, Factory factory) { factories()[name] = std::move(factory); }

RefPtr<Scene> SceneRegistry::create(const std::string& name, const SceneArgs& args) {
    auto it = factories().find(name);
    // An empty std::function is treated like an unknown name, since calling it would throw.
    if (it == factories().end() || !it->second) return {};
    return it->second(args);
}

bool SceneRegistry::has(const std::string& name) { return factories().count(name) != 0; }

bool SceneRegistry::replaceRunning(const std::string& name, const SceneArgs& args) {
    auto scene = create(name, args);
    if (!scene) {
        logWarn("replaceScene: no scene %s registered, staying", name.c_str());
        return false;
    }
    Director::getInstance()->replaceScene(scene);
    return true;
}

void SceneRegistry::clear() { factories().clear(); }

}  // namespace bb
