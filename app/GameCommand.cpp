#include "GameCommand.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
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

// The switches the game reads itself; everything else goes to the engine's LaunchOptions.
struct GameFlags {
    bool showcase = false;
    bool resetSave = false;
    std::string inputScript;
    std::optional<int64_t> clock;
    std::optional<uint64_t> seed;
    bool framesGiven = false;
    std::vector<const char*> rest;
    std::string error;
};

template <class T>
bool parseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

GameFlags parseFlags(int argc, char** argv) {
    GameFlags f;
    f.rest.push_back(argv[0]);
    for (int i = 1; i < argc && f.error.empty(); ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        const bool takesValue = arg == "--input-script" || arg == "--clock" || arg == "--seed";
        if (takesValue && !value) {
            f.error = arg + " needs a value";
            break;
        }
        if (arg == "--showcase") {
            f.showcase = true;
        } else if (arg == "--reset-save") {
            f.resetSave = true;
        } else if (arg == "--input-script") {
            f.inputScript = argv[++i];
        } else if (arg == "--clock") {
            int64_t epoch = 0;
            if (!parseNumber(argv[++i], epoch) || epoch < 0) f.error = "bad --clock " + std::string(value);
            f.clock = epoch;
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            if (!parseNumber(argv[++i], seed)) f.error = "bad --seed " + std::string(value);
            f.seed = seed;
        } else {
            if (arg == "--frames") f.framesGiven = true;
            f.rest.push_back(argv[i]);
        }
    }
    return f;
}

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

int runShowcase(const GameFlags& flags) {
    ShowcaseApp app;
    return app.run(int(flags.rest.size()), flags.rest.data());
}

}  // namespace

int runGame(int argc, char** argv) {
    const GameFlags flags = parseFlags(argc, argv);
    if (!flags.error.empty()) return usage(flags.error);
    if (flags.showcase) return runShowcase(flags);

    LaunchOptions options = LaunchOptions::parse(int(flags.rest.size()), flags.rest.data());
    if (!options.valid) return usage(options.error);

    std::unique_ptr<InputScriptPlayer> player;
    if (!flags.inputScript.empty()) {
        std::string error;
        auto script = InputScript::load(flags.inputScript, &error);
        if (!script) {
            std::fprintf(stderr, "bearbrawl: %s\n", error.c_str());
            return 2;
        }
        // The script's end, not a frame count, ends the run: its shot lines take the pictures.
        if (!options.screenshot.empty() && !flags.framesGiven) {
            return usage(
                "--screenshot needs --frames with an input script; or add a shot line to the script");
        }
        options.offscreen = script->hasShots();
        if (!flags.framesGiven) options.frames = 0;  // the script decides when to stop
        player = std::make_unique<InputScriptPlayer>(std::move(*script));
    }

    const Paths paths = Paths::resolve(options.dataDir, options.configFile);
    Paths::makePrivateDirectory(paths.dataDir());
    // A second copy on the same save would lose or double the other's trades: it says so and stops.
    const std::unique_ptr<SaveLock> saveLock = lockSaveOrSayInUse(paths.dataDir(), options.headless);
    if (!saveLock) return 1;
    if (flags.resetSave) {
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

    if (flags.seed) {
        Services::setUniform(std::make_shared<SeededUniformSource>(*flags.seed));
        Services::rand48().pinSeed(static_cast<int64_t>(*flags.seed));
    }
    std::shared_ptr<SimulatedClock> clock;
    if (flags.clock) {
        clock = std::make_shared<SimulatedClock>(*flags.clock);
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
