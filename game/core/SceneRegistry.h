#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"

namespace bb {

class Scene;

// The scenes that the game core opens by name ("SC_Splash", "SC_Title", "SC_Story",
// "SC_Gacha") register how they are built, so the core needs none of their headers and
// tests can stand in for them. arg carries what the scene is built for (the gacha of
// "SC_Gacha"); the others ignore it.
class SceneRegistry {
public:
    using Factory = std::function<RefPtr<Scene>(Ref* arg)>;

    static void add(const std::string& name, Factory factory);
    // Empty when nothing is registered under the name.
    static RefPtr<Scene> create(const std::string& name, Ref* arg = nullptr);
    static bool has(const std::string& name);
    // Replaces the running scene with a new one of that name; logs and keeps the running scene
    // when nothing is registered. True when a scene was handed to the director.
    static bool replaceRunning(const std::string& name, Ref* arg = nullptr);
    // Forgets every factory (tests).
    static void clear();
};

}  // namespace bb
