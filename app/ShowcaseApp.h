#pragma once

#include "engine/platform/Application.h"

namespace bb {

// The engine showcase (`bearbrawl --showcase`): the engine's pieces at work, without the game.
class ShowcaseApp : public Application {
public:
    ShowcaseApp() : Application("BearBrawl") {}
    bool applicationDidFinishLaunching() override;
};

}  // namespace bb
