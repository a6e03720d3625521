/*
 * Stacks a backdrop, a white logo and a transparent red one at the window's centre, then lets one
 * timed chain play the sound, reveal the red and leave the scene. Creating the layer sets all this
 * going from init, and the chain does not wait for the news topics.
 */
#include "game/scenes/SC_Ma.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/core/AppDelegate.h"
#include "game/core/GameManager.h"
#include "game/core/Motion.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneRegistry.h"
#include "game/core/SoundUtil.h"

namespace bb {
namespace {

Vec2 windowCentre() {
    const Size win = Director::getInstance()->getWinSize();
    return {win.width * 0.5f, win.height * 0.5f};
}

}  // namespace

RefPtr<Scene> SC_Ma::createScene() { return Scene::createWith(create()); }

void SC_Ma::registerScene() {
    SceneRegistry::add(scenenames::kMa, [](const SceneArgs&) { return createScene(); });
}

RefPtr<SC_Ma> SC_Ma::create() { return createWithInit<SC_Ma>(); }

bool SC_Ma::init() {
    if (!Layer::init()) return false;
    setName(scenenames::kMa);
    // The order matters: runLogo reads redLogo_, which buildLogos sets.
    buildBackground();
    buildLogos();
    runLogo();
    if (AppDelegate* app = AppDelegate::getInstance()) {
        app->requestTopics();
    } else {
        // A missing application only skips the request; init still succeeds.
        logInfo("SC_Ma: no application to ask for news topics");
    }
    return true;
}

void SC_Ma::buildBackground() {
    auto background = Sprite::create("title_black.png");
    background->setContentSize(Director::getInstance()->getWinSize());
    background->setPosition(windowCentre());
    addChild(background);
}

void SC_Ma::buildLogos() {
    auto white = Sprite::create("title_ma_white.png");
    white->setPosition(windowCentre());
    addChild(white);

    auto red = Sprite::create("title_ma_red.png");
    red->setPosition(windowCentre());
    // Starts transparent so that the fade-in can bring it up over the white logo.
    red->setOpacity(0);
    addChild(red);
    redLogo_ = red;
}

void SC_Ma::runLogo() {
    // The chain runs on the layer, while its nested fade acts on the red sprite.
    Motion()
        .wait(kSoundDelay)
        .sound(kSound)
        .on(redLogo_.lock().get(), Motion().fadeIn(kRedFadeIn))
        .wait(kHold)
        .call([] { GameManager::getInstance()->goDefaultStart(); })
        .runOn(this);
}

}  // namespace bb
