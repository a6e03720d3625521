#pragma once

#include <optional>

namespace bb {

// `--simulate MISSION/STAGE --seed N --bot NAME [--data-dir DIR] [--max-seconds S]` plays a
// stage headless and prints its JSON result; `--battle MISSION/STAGE` opens a stage's battle in
// the window. Returns the exit code, or nothing when the command line asks for neither.
std::optional<int> runBattleCommand(int argc, char** argv);

}  // namespace bb
