#include <cstdio>
#include <string>
#include <vector>

#include "BattleCommand.h"
#include "CommandLine.h"
#include "GameCommand.h"
#include "SupportTools.h"

int main(int argc, char** argv) {
    using bb::CommandLine;
    std::vector<std::string> args = CommandLine::normalise(argc, argv);
    const CommandLine::Check check = CommandLine::check(args);
    if (!check.error.empty()) return CommandLine::fail(check.error);
    if (check.mode == CommandLine::Mode::Help) {
        std::fputs(CommandLine::helpText().c_str(), stdout);
        return 0;
    }
    if (check.mode == CommandLine::Mode::Version) {
        std::printf("bearbrawl %s\n", BB_VERSION);
        return 0;
    }

    std::vector<char*> checked{argv[0]};
    for (std::string& arg : args) checked.push_back(arg.data());
    const int n = int(checked.size());
    checked.push_back(nullptr);
    if (auto code = bb::runSupportTool(n, checked.data())) return *code;
    if (auto code = bb::runBattleCommand(n, checked.data())) return *code;
    return bb::runGame(n, checked.data());
}
