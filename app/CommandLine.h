#pragma once

#include <string>
#include <vector>

namespace bb {

// The one list of the program's switches: it checks a command line before any part of the
// program reads it and prints the help from the same rows, so the two cannot drift apart.
class CommandLine {
public:
    enum class Mode { Game, Showcase, Battle, Simulate, DumpCatalogue, DumpSave, Help, Version };

    struct Check {
        Mode mode = Mode::Game;
        std::string error;  // empty when every argument is known, has its value and fits the mode
    };

    // argv without its first entry; "--name=value" becomes "--name" "value" for switches
    // that take a value.
    static std::vector<std::string> normalise(int argc, const char* const* argv);
    // --help and --version win over everything else; otherwise the first fault found.
    static Check check(const std::vector<std::string>& args);
    // One line per switch.
    static std::string helpText();
    // Prints "bearbrawl: why" and a pointer to --help on stderr; returns the status for bad
    // arguments, 2.
    static int fail(const std::string& why);
};

}  // namespace bb
