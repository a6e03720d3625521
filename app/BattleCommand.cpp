/*
 * Runs the two battle modes and turns their outcome into an exit code. A simulation copies the
 * checked switches into the simulator's options and prints the JSON result on stdout, with its
 * errors on stderr. The windowed battle hands its stage to an app object and returns that app's
 * code.
 */
#include "BattleCommand.h"

#include <cstdio>
#include <string>

#include "BattleApp.h"
#include "engine/services/Services.h"
#include "game/battle/BattleSimulator.h"

namespace bb {
namespace {

int simulate(const CommandLine::Parsed& args) {
    const auto stage = args.get<CommandLine::Stage>("--simulate");
    const auto seed = args.get<uint64_t>("--seed");
    // The command line check accepts --simulate without its companions, so their presence is
    // tested here; that fault gives status 2, a failed run 1.
    if (!stage || !seed || !args.has("--bot"))
        return CommandLine::fail("--simulate needs a stage, --seed and --bot");
    BattleSimulator::Options options;
    options.mission = stage->mission;
    options.stage = stage->stage;
    options.seed = *seed;
    options.bot = args.text("--bot");
    options.dataDir = args.text("--data-dir");
    // Without the switch, the limit that options already holds stays.
    options.maxSeconds = args.get<double>("--max-seconds").value_or(options.maxSeconds);
    std::string error;
    const BattleSimulator::Result result = BattleSimulator::run(options, &error);
    if (!error.empty()) {
        std::fprintf(stderr, "bearbrawl: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", result.toJson().c_str());
    return 0;
}

int battle(const CommandLine::Parsed& args) {
    const CommandLine::Stage stage = args.get<CommandLine::Stage>("--battle").value_or(CommandLine::Stage{});
    BattleApp app(stage.mission, stage.stage);
    const int code = app.run(args.launchOptions());
    Services::setPreferences(nullptr);  // the last commits land while the app still holds the save
    return code;
}

}  // namespace

int runBattleCommand(const CommandLine::Parsed& args) {
    return args.mode == CommandLine::Mode::Simulate ? simulate(args) : battle(args);
}

}  // namespace bb
