#include "game/scenes/GameScenes.h"

#include "game/battle/SC_Main.h"
#include "game/core/SC_Splash.h"
#include "game/scenes/SC_Bear.h"
#include "game/scenes/SC_Gacha.h"
#include "game/scenes/SC_GachaGirl.h"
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

// In the order the player first meets them; one a line.
const Registration kScenes[] = {
    SC_Splash::registerScene,     // half a second of nothing at launch
    SC_Ma::registerScene,         // the logo
    SC_Story::registerScene,      // the stories around the stages
    SC_Main::registerScene,       // the battle
    SC_Title::registerScene,      // the title
    SC_Home::registerScene,       // home and the money tree
    SC_Menu::registerScene,       // missions and events
    SC_Bear::registerScene,       // the bear's statuses, stamps and allies
    SC_Present::registerScene,    // the present code
    SC_Store::registerScene,      // the publisher's links
    SC_GachaGirl::registerScene,  // the gacha shop
    SC_Gacha::registerScene,      // one draw
};

}  // namespace

void GameScenes::registerAll() {
    for (const Registration registration : kScenes) registration();
}

}  // namespace bb
