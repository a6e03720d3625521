#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"

namespace bb {

class RefGacha;
class Scene;

// What a scene is opened for. Most scenes need nothing and ignore it.
struct SceneArgs {
    RefGacha* gacha = nullptr;  // the gacha the draw scene draws from
};

// The scenes that the game core opens by name (scenenames::kSplash, kTitle, kStory, kGacha …)
// register how they are built, so the core needs none of their headers and tests can stand
// in for them. args carries what the scene is built for.
class SceneRegistry {
public:
    using Factory = std::function<RefPtr<Scene>(const SceneArgs& args)>;

    static void add(const std::string& name, Factory factory);
    // Empty when nothing is registered under the name.
    static RefPtr<Scene> create(const std::string& name, const SceneArgs& args = {});
    static bool has(const std::string& name);
    // Replaces the running scene with a new one of that name; logs and keeps the running scene
    // when nothing is registered. True when a scene was handed to the director.
    static bool replaceRunning(const std::string& name, const SceneArgs& args = {});
    // Forgets every factory (tests).
    static void clear();
};

}  // namespace bb
