#include "GameCommand.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "SaveInUse.h"
#include "ShowcaseApp.h"
#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/services/Backends.h"
#include "engine/services/Paths.h"
#include "engine/services/Random.h"
#include "engine/services/SeededUniformSource.h"
#include "engine/services/Services.h"
#include "engine/services/SimulatedClock.h"
#include "game/core/AppDelegate.h"
#include "game/core/SaveReset.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SC_Home.h"
#include "game/scenes/Utils.h"
#include "game/services/HttpUtils.h"

namespace bb {
namespace {

int usage(const std::string& why) { return CommandLine::fail(why); }

// The desktop stand-ins for the phone's services; headless runs stay silent and never start a
// browser. The game names its ads: the home banner and the rewarded video.
void installServices(const Paths& paths, bool headless) {
    backends::installServices(headless ? backends::Platform::Headless : backends::Platform::Desktop, paths,
                              {{"home", AdKind::Banner}, {"rewarded", AdKind::Rewarded}});
}

// Where the pictures and sounds come from, so a broken install says so at once.
void reportAssetRoot() {
    const std::string font = FileUtils::getInstance()->fullPathForFilename(Utils::kFontName);
    if (font.empty()) {
        std::string roots;
        for (const std::string& root : FileUtils::getInstance()->getSearchPaths()) roots += " " + root;
        logError("no game files found; looked in%s", roots.c_str());
        return;
    }
    logInfo("game files: %s", std::filesystem::path(font).parent_path().parent_path().c_str());
}

int runShowcase(const CommandLine::Parsed& args) {
    ShowcaseApp app;
    return app.run(args.launchOptions());
}

}  // namespace

int runGame(const CommandLine::Parsed& args) {
    if (args.mode == CommandLine::Mode::Showcase) return runShowcase(args);

    LaunchOptions options = args.launchOptions();
    const bool framesGiven = args.has("--frames");
    std::unique_ptr<InputScriptPlayer> player;
    if (args.has("--input-script")) {
        std::string error;
        auto script = InputScript::load(args.text("--input-script"), &error);
        if (!script) {
            std::fprintf(stderr, "bearbrawl: %s\n", error.c_str());
            return 2;
        }
        // The script's end, not a frame count, ends the run: its shot lines take the pictures.
        if (!options.screenshot.empty() && !framesGiven) {
            return usage(
                "--screenshot needs --frames with an input script; or add a shot line to the script");
        }
        options.offscreen = script->hasShots();
        if (!framesGiven) options.frames = 0;  // the script decides when to stop
        player = std::make_unique<InputScriptPlayer>(std::move(*script));
    }

    const Paths paths = Paths::resolve(options.dataDir, options.configFile);
    Paths::makePrivateDirectory(paths.dataDir());
    // A second copy on the same save would lose or double the other's trades: it says so and stops.
    const std::unique_ptr<SaveLock> saveLock = lockSaveOrSayInUse(paths.dataDir(), options.headless);
    if (!saveLock) return 1;
    if (args.has("--reset-save")) {
        const bool interactive = isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
        switch (SaveReset::confirmAndReset(paths.preferencesFile(), std::cin, std::cerr, interactive)) {
            case SaveReset::Result::Reset: break;
            case SaveReset::Result::NoTerminal: return 2;
            case SaveReset::Result::Declined:
            case SaveReset::Result::Failed: return 1;
        }
    }
    installServices(paths, options.headless);
    reportAssetRoot();

    if (const auto seed = args.get<uint64_t>("--seed")) {
        Services::setUniform(std::make_shared<SeededUniformSource>(*seed));
        Services::rand48().pinSeed(static_cast<int64_t>(*seed));
    }
    std::shared_ptr<SimulatedClock> clock;
    if (const auto epoch = args.get<int64_t>("--clock")) {
        clock = std::make_shared<SimulatedClock>(*epoch);
        Services::setClock(clock);
    }

    GameScenes::registerAll();
    AppDelegate app;
    app.setLanguageEnvironment(Environment::system());
    // The window's place is the machine's, not the player's progress: a file of its own beside the save.
    if (!options.headless) app.setWindowStateFile(paths.dataDir() + "/window.json");
    app.setMoneyTreeUpdate(SC_Home::catchUpMoneyTree);
    app.setTopicRequest([] { HttpUtils::getInstance()->getNewTopic(); });
    SC_Home::setTopicSource(HttpUtils::homeTopics);
    app.setFrameHook([&clock, &player](float dt) {
        if (clock) clock->advance(dt);
        if (player) player->beforeFrame(dt);
    });
    const int code = app.run(options);
    // The store writes what is still queued as it closes, while this copy still holds the save.
    Services::setPreferences(nullptr);
    if (player && player->failedShots() > 0) return code == 0 ? 1 : code;
    return code;
}

}  // namespace bb
