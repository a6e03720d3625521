/*
 * Starts the showcase: it sets a 640 by 1136 design resolution and 60 frames a second, then runs
 * the one scene.
 */
#include "ShowcaseApp.h"

#include "ShowcaseScene.h"
#include "engine/core/Director.h"

namespace bb {

bool ShowcaseApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    director->setDesignResolutionSize({640, 1136});
    director->setAnimationInterval(1.0f / 60.0f);
    director->runWithScene(ShowcaseScene::createScene());
    return true;
}

}  // namespace bb
