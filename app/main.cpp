#include "BattleCommand.h"
#include "GameCommand.h"
#include "SupportTools.h"

int main(int argc, char** argv) {
    if (auto code = bb::runSupportTool(argc, argv)) return *code;
    if (auto code = bb::runBattleCommand(argc, argv)) return *code;
    return bb::runGame(argc, argv);
}
