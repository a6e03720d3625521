#pragma once

#include <map>
#include <string>

#include "engine/core/Image.h"

namespace bb::test {

// The real program, run through the shell: how it ended and what it wrote.
struct ProgramRun {
    int status = -1;     // the exit status; -1 when it did not exit by itself
    int signal = 0;      // the signal that ended it, if any
    std::string output;  // stdout and stderr together
};

// Runs the bearbrawl of this build in dir with these arguments (already quoted as needed) and
// extra environment variables; stdin is not a terminal.
ProgramRun runBearbrawl(const std::string& dir, const std::string& args,
                        const std::map<std::string, std::string>& env = {});

// A save in dataDir whose opening is over, so a launch goes to the title.
void writeOpeningClearedSave(const std::string& dataDir);

// How often the colour changes along a coarse grid: a blank or single-colour frame gives ~0.
int distinctColours(const Image& image);

}  // namespace bb::test
