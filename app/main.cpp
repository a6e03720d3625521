/*
 * Turns the command line into one run: the arguments are normalised, then checked, and the chosen
 * mode picks what runs and supplies the exit code.
 */
#include <cstdio>

#include "BattleCommand.h"
#include "CommandLine.h"
#include "GameCommand.h"
#include "SupportTools.h"

int main(int argc, char** argv) {
    using bb::CommandLine;
    const CommandLine::Parsed args = CommandLine::check(CommandLine::normalise(argc, argv));
    // Tested before the mode, so a bad argument starts nothing.
    if (!args.error.empty()) return CommandLine::fail(args.error);
    switch (args.mode) {
        case CommandLine::Mode::Help: std::fputs(CommandLine::helpText().c_str(), stdout); return 0;
        case CommandLine::Mode::Version: std::printf("bearbrawl %s\n", BB_VERSION); return 0;
        case CommandLine::Mode::DumpCatalogue:
        case CommandLine::Mode::DumpSave: return bb::runSupportTool(args);
        case CommandLine::Mode::Battle:
        case CommandLine::Mode::Simulate: return bb::runBattleCommand(args);
        case CommandLine::Mode::Game:
        case CommandLine::Mode::Showcase: break;
    }
    // Only Game and Showcase break out to here; the other cases return above.
    return bb::runGame(args);
}
