#include "game/core/AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdPlugin.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/core/SC_Splash.h"
#include "game/core/SoundUtil.h"

namespace bb {

AppDelegate::AppDelegate() : Application(kViewTitle) {}

AppDelegate* AppDelegate::getInstance() { return dynamic_cast<AppDelegate*>(Application::getInstance()); }

void AppDelegate::requestTopics() const {
    if (topicRequest_) {
        topicRequest_();
    } else {
        logInfo("no news service to ask for topics");
    }
}

void AppDelegate::initGLContextAttrs() { setGLContextAttrs(kContextAttrs); }

bool AppDelegate::applicationDidFinishLaunching() {
    Services::ads().initialise();
    if (!hasView() && !createView(kViewTitle)) {
        logError("launch: no view could be created");
        return false;
    }
    Director* director = Director::getInstance();
    director->setAnimationInterval(kFrameInterval);
    // Show-all: the renderer letterboxes the whole design area into the window.
    director->setDesignResolutionSize(kDesignSize);
    GameManager::getInstance()->load();
    applyLanguage();
    director->runWithScene(SC_Splash::createScene());
    return true;
}

void AppDelegate::applyLanguage() const {
    Lang::Choice choice;
    choice.saved = GameManager::getInstance()->getLanguage();
    choice.configured = Services::settings().language;
    if (languageEnv_) {
        choice.forced = languageEnv_->get(Lang::kVariable);
        choice.locale = Lang::systemLocale(*languageEnv_);
    }
    const std::string code = Lang::choose(choice);
    if (Lang::use(code)) logInfo("language: %s", code.c_str());
}

// Nothing is saved here: every change was saved when it happened. The music waits for the return.
void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    SoundUtil::getInstance()->stopAll();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    requestTopics();
    catchUpMoneyTree();
    SoundUtil::getInstance()->restart();
}

// The save time is left alone: only collecting on the home screen resets it, so every
// return shows all that has grown since then.
void AppDelegate::catchUpMoneyTree() const {
    GameManager& gm = *GameManager::getInstance();
    if (!gm.doRunningHome()) return;
    const int money = gm.calcMoneyOfSave(gm.getSaveAppTime(), 1);
    Node* home = Director::getInstance()->getRunningScene()->getChildren()[1].get();
    if (moneyTreeUpdate_) {
        moneyTreeUpdate_(home, money);
    } else {
        logInfo("foreground: %d money for the tree, but no home scene to take it", money);
    }
}

}  // namespace bb
