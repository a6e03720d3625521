#pragma once
// The still and slowly animated screens the benchmarks draw: a new game over an in-memory store
// whose opening is over, with one scene running and settled. Set the director's renderer first.
#include <memory>

#include "BusyBattle.h"
#include "game/scenes/SC_Bear.h"
#include "game/scenes/SC_Gacha.h"
#include "game/scenes/SC_Home.h"
#include "game/scenes/SC_Menu.h"

namespace bb::bench {

class NewGame {
public:
    NewGame() {
        Services::setPreferences(std::make_shared<MemoryPreferenceStore>());
        Services::setClock(std::make_shared<StoppedClock>());
        Services::setUniform(std::make_shared<SeededUniformSource>(1));
        GameManager& gm = *GameManager::getInstance();
        gm.load();
        gm.saveShowedBearHelp();
        gm.saveAppTime();
    }
    ~NewGame() {
        Director::destroyInstance();
        GameManager::destroyInstance();
        SoundUtil::destroyInstance();
        Services::reset();
    }
    NewGame(const NewGame&) = delete;
    NewGame& operator=(const NewGame&) = delete;

protected:
    static void show(const RefPtr<Scene>& scene, float seconds) {
        Director* director = Director::getInstance();
        director->runWithScene(scene);
        for (int i = 0; i < int(seconds * 60); ++i) director->step(kFrame);
    }
};

// Home, with nothing left to pop up: the tree sways, the slide-in and first coins have settled.
struct HomeScreen : NewGame {
    HomeScreen() { show(SC_Home::createScene(), 1); }
};

// The stage menu: the next stage's button blinks.
struct MenuScreen : NewGame {
    MenuScreen() { show(SC_Menu::createScene(), 1); }
};

// The bear's status window, slid in (still once it has).
struct BearScreen : NewGame {
    BearScreen() { show(SC_Bear::createScene(), 1); }
};

// A finished draw of the normal gacha: the rays turn behind the drawn stamp.
struct GachaScreen : NewGame {
    GachaScreen() {
        show(SC_Gacha::createScene(StampFactory::getInstance()->createGacha(GACHA_NORMAL).get()), 7);
    }
};

// The busy battle with a dozen shots in the air.
struct BusyScreen : BusyBattle {
    BusyScreen() : BusyBattle(12) {}
};

}  // namespace bb::bench
