#include "BattleCommand.h"
#include "ShowcaseApp.h"
#include "SupportTools.h"

int main(int argc, char** argv) {
    if (auto code = bb::runSupportTool(argc, argv)) return *code;
    if (auto code = bb::runBattleCommand(argc, argv)) return *code;
    bb::ShowcaseApp app;
    return app.run(argc, argv);
}
