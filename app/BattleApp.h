#pragma once

#include <memory>
#include <string>

#include "engine/platform/Application.h"
#include "engine/services/SaveLock.h"

namespace bb {

// `bearbrawl --battle MISSION/STAGE`: opens that stage's battle in the window, on the player's
// save, for play-testing a stage without the menus.
class BattleApp : public Application {
public:
    BattleApp(std::string mission, std::string stage)
        : Application("BearBrawl"), mission_(std::move(mission)), stage_(std::move(stage)) {}
    bool applicationDidFinishLaunching() override;

private:
    std::string mission_;
    std::string stage_;
    std::unique_ptr<SaveLock> saveLock_;
};

}  // namespace bb
