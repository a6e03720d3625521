#include "game/core/SC_Splash.h"

#include "game/core/Motion.h"
#include "game/core/SceneRegistry.h"

namespace bb {

RefPtr<Scene> SC_Splash::createScene() { return Scene::createWith(create()); }

void SC_Splash::registerScene() {
    SceneRegistry::add(scenenames::kSplash, [](const SceneArgs&) { return createScene(); });
}

RefPtr<SC_Splash> SC_Splash::create() { return createWithInit<SC_Splash>(); }

bool SC_Splash::init() {
    if (!Layer::init()) return false;
    setName(scenenames::kSplash);
    // Nothing registered under the logo scene's name: the registry logs and the splash stays.
    Motion().wait(kDuration).call([] { SceneRegistry::replaceRunning(kNextScene); }).runOn(this);
    return true;
}

}  // namespace bb
