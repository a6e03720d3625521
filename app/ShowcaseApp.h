#pragma once

#include "engine/platform/Application.h"

namespace bb {

// The desktop program until the game's own start-up takes over: the engine showcase.
class ShowcaseApp : public Application {
public:
    ShowcaseApp() : Application("BearBrawl") {}
    bool applicationDidFinishLaunching() override;
};

}  // namespace bb
