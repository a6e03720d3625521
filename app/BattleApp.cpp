/*
 * Prepares a run of one battle: it fixes the view, takes the lock on the save, opens the
 * preferences and audio, loads the game state, and then starts the battle scene. A refused lock or
 * an unknown stage returns false before any scene runs. The lock is kept in saveLock_, so it lasts
 * as long as the app object does.
 */
#include "BattleApp.h"

#include <cstdio>
#include <memory>

#include "SaveInUse.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/Backends.h"
#include "engine/services/Paths.h"
#include "engine/services/Services.h"
#include "game/battle/BattleSimulator.h"
#include "game/battle/SC_Main.h"
#include "game/core/GameManager.h"

namespace bb {

bool BattleApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    director->setDesignResolutionSize({640, 1136});
    director->setAnimationInterval(1.0f / 60.0f);
    const Paths paths = Paths::resolve(getLaunchOptions().dataDir, getLaunchOptions().configFile);
    Paths::makePrivateDirectory(paths.dataDir());
    saveLock_ = lockSaveOrSayInUse(paths.dataDir(), getLaunchOptions().headless);
    if (!saveLock_) return false;
    // Opened only once the lock is held, so a run that was refused the save never gets as far as
    // its preferences file.
    Services::setPreferences(backends::openPreferences(paths.preferencesFile()));
    if (!getLaunchOptions().headless) Services::setAudio(backends::makeAudioEngine());  // headless is silent
    GameManager::getInstance()->load();
    SC_Main::registerScene();
    BattleSimulator::endPlayOnLeaving([](const std::string& outcome) {
        std::fprintf(stderr, "bearbrawl: the battle ended: %s\n", outcome.c_str());
    });
    if (!BattleSimulator::selectStage(mission_, stage_)) {
        logError("--battle: no stage %s/%s", mission_.c_str(), stage_.c_str());
        return false;
    }
    director->runWithScene(SC_Main::createScene(""));
    return true;
}

}  // namespace bb
