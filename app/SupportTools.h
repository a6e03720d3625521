#pragma once

#include <optional>

namespace bb {

// The designer and support tools of the command line:
//   --dump-catalogue [--data-dir DIR]   the catalogue as built for that save, as JSON
//   --dump-save [--data-dir DIR]        every saved key with its value, as JSON
// Returns the exit code when argv asks for one of them, nothing otherwise. The save is
// only read: the game is loaded over an in-memory copy of it.
std::optional<int> runSupportTool(int argc, char** argv);

}  // namespace bb
