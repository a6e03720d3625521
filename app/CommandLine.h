#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Math.h"
#include "engine/platform/LaunchOptions.h"

namespace bb {

// The one list of the program's switches: it checks a command line before any part of the
// program reads it, keeps each value typed as its row says, and prints the help from the same
// rows, so the three cannot drift apart.
class CommandLine {
public:
    enum class Mode { Game, Showcase, Battle, Simulate, DumpCatalogue, DumpSave, Help, Version };

    struct Stage {
        std::string mission;  // "mission02"
        std::string stage;    // "stage01"
        bool operator==(const Stage&) const = default;
    };

    // A checked command line. The getters take a switch's name as the table spells it; a switch
    // that was not given, or is asked for as another type than its row's, reads as empty.
    class Parsed {
    public:
        // One switch's value; a switch without one holds monostate.
        using Value = std::variant<std::monostate, int, uint64_t, int64_t, double, Size, Stage, std::string>;

        Mode mode = Mode::Game;
        std::string error;  // empty when every argument is known, has its value and fits the mode

        bool has(std::string_view name) const { return values_.count(name) > 0; }
        // --frames is an int, --seed a uint64_t, --clock an int64_t, --max-seconds a double,
        // --window a Size, --battle/--simulate a Stage, the rest with a value a std::string.
        template <class T>
        std::optional<T> get(std::string_view name) const {
            const auto it = values_.find(name);
            if (it == values_.end()) return std::nullopt;
            if (const T* value = std::get_if<T>(&it->second)) return *value;
            return std::nullopt;
        }
        // A switch's text value, or "" when it was not given.
        std::string text(std::string_view name) const { return get<std::string>(name).value_or(""); }
        // The engine's view of the window, frame and path switches.
        LaunchOptions launchOptions() const;

    private:
        friend class CommandLine;
        std::map<std::string, Value, std::less<>> values_;
    };

    // argv without its first entry; "--name=value" becomes "--name" "value" for switches
    // that take a value.
    static std::vector<std::string> normalise(int argc, const char* const* argv);
    // --help and --version win over everything else; otherwise the first fault found.
    static Parsed check(const std::vector<std::string>& args);
    // One line per switch.
    static std::string helpText();
    // Prints "bearbrawl: why" and a pointer to --help on stderr; returns the status for bad
    // arguments, 2.
    static int fail(const std::string& why);
};

}  // namespace bb
