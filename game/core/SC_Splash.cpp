#include "game/core/SC_Splash.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "game/core/SceneRegistry.h"

namespace bb {

RefPtr<Scene> SC_Splash::createScene() { return Scene::createWith(create()); }

void SC_Splash::registerScene() {
    SceneRegistry::add("SC_Splash", [](Ref*) { return createScene(); });
}

RefPtr<SC_Splash> SC_Splash::create() { return createWithInit<SC_Splash>(); }

bool SC_Splash::init() {
    if (!Layer::init()) return false;
    setName("SC_Splash");
    // Nothing registered under the logo scene's name: the registry logs and the splash stays.
    runAction(Sequence::create(DelayTime::create(kDuration),
                               CallFunc::create([] { SceneRegistry::replaceRunning(kNextScene); })));
    return true;
}

}  // namespace bb
