#pragma once

namespace bb {

// Every scene the game opens by name goes into the scene registry from one table in
// GameScenes.cpp: a new scene appends its registerScene there and nowhere else.
class GameScenes {
public:
    static void registerAll();
};

}  // namespace bb
