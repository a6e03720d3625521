#include "game/scenes/GameScenes.h"

#include "game/battle/SC_Main.h"
#include "game/core/SC_Splash.h"
#include "game/scenes/SC_Home.h"
#include "game/scenes/SC_Ma.h"
#include "game/scenes/SC_Menu.h"
#include "game/scenes/SC_Present.h"
#include "game/scenes/SC_Store.h"
#include "game/scenes/SC_Story.h"
#include "game/scenes/SC_Title.h"

namespace bb {
namespace {

using Registration = void (*)();

// In the order the player first meets them.
const Registration kScenes[] = {
    SC_Splash::registerScene, SC_Ma::registerScene,      SC_Story::registerScene, SC_Main::registerScene,
    SC_Title::registerScene,  SC_Home::registerScene,    SC_Present::registerScene, SC_Store::registerScene,
};

}  // namespace

void GameScenes::registerAll() {
    for (const Registration registration : kScenes) registration();
}

}  // namespace bb
