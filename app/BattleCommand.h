#pragma once

#include "CommandLine.h"

namespace bb {

// `--simulate MISSION/STAGE --seed N --bot NAME [--data-dir DIR] [--max-seconds S]` plays a
// stage headless and prints its JSON result; `--battle MISSION/STAGE` opens a stage's battle in
// the window. Returns the exit code.
int runBattleCommand(const CommandLine::Parsed& args);

}  // namespace bb
