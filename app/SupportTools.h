#pragma once

#include "CommandLine.h"

namespace bb {

// The designer and support tools of the command line:
//   --dump-catalogue [--data-dir DIR]   the catalogue as built for that save, as JSON
//   --dump-save [--data-dir DIR]        every saved key with its value, as JSON
// Returns the exit code. The save is only read: the game is loaded over an in-memory copy of it.
int runSupportTool(const CommandLine::Parsed& args);

}  // namespace bb
