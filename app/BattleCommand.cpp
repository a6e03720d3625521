#include "BattleCommand.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BattleApp.h"
#include "CommandLine.h"
#include "engine/services/Services.h"
#include "game/battle/BattleSimulator.h"

namespace bb {
namespace {

int usage(const std::string& why) { return CommandLine::fail(why); }

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

int simulate(int argc, char** argv) {
    BattleSimulator::Options options;
    bool haveStage = false, haveSeed = false, haveBot = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--simulate") {
            if (!BattleSimulator::parseStage(value, options))
                return usage("bad stage " + value + " (want MISSION/STAGE)");
            haveStage = true;
        } else if (arg == "--seed") {
            if (!parseNumber(value, options.seed)) return usage("bad --seed " + value);
            haveSeed = true;
        } else if (arg == "--bot") {
            if (!BattleSimulator::isKnownBot(value))
                return usage("bad --bot " + value + " (want greedy or idle)");
            options.bot = value;
            haveBot = true;
        } else if (arg == "--data-dir") {
            options.dataDir = value;
        } else if (arg == "--max-seconds") {
            if (!parseNumber(value, options.maxSeconds) || !(options.maxSeconds > 0)) {
                return usage("bad --max-seconds " + value);
            }
        } else {
            return usage("unknown argument " + arg);
        }
    }
    if (!haveStage || !haveSeed || !haveBot) return usage("--simulate needs a stage, --seed and --bot");
    std::string error;
    const BattleSimulator::Result result = BattleSimulator::run(options, &error);
    if (!error.empty()) {
        std::fprintf(stderr, "bearbrawl: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", result.toJson().c_str());
    return 0;
}

int battle(int argc, char** argv) {
    BattleSimulator::Options stage;
    std::vector<const char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--battle") != 0) {
            rest.push_back(argv[i]);
            continue;
        }
        if (i + 1 >= argc || !BattleSimulator::parseStage(argv[i + 1], stage)) {
            return usage("--battle needs MISSION/STAGE");
        }
        ++i;
    }
    BattleApp app(stage.mission, stage.stage);
    const int code = app.run(int(rest.size()), rest.data());
    Services::setPreferences(nullptr);  // the last commits land while the app still holds the save
    return code;
}

}  // namespace

std::optional<int> runBattleCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--simulate") == 0) return simulate(argc, argv);
        if (std::strcmp(argv[i], "--battle") == 0) return battle(argc, argv);
    }
    return std::nullopt;
}

}  // namespace bb
