/*
 * Turns argv into typed, checked values, driven by one table of switches. normalise() first splits
 * "--name=value" into two entries; check() then looks up each entry, parses its value by the row's
 * kind and settles the mode; the getters and launchOptions() read what was stored. Whether a
 * switch suits the mode is tested in a second pass, because the mode switch may come after the
 * switches that depend on it. The first fault ends the check with a message in error.
 */
#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/platform/LaunchOptions.h"
#include "game/battle/BattleSimulator.h"

namespace bb {
namespace {

using Mode = CommandLine::Mode;

// Bits of the modes a switch goes with.
constexpr unsigned bit(Mode m) { return 1u << unsigned(m); }
// Game, Showcase and Battle are bits 1, 2 and 4, so kWindowed below is 7, and a row with that mask
// is refused for Simulate, whose bit is 8.
constexpr unsigned kGame = bit(Mode::Game), kShowcase = bit(Mode::Showcase), kBattle = bit(Mode::Battle),
                   kSimulate = bit(Mode::Simulate), kDumps = bit(Mode::DumpCatalogue) | bit(Mode::DumpSave);
constexpr unsigned kWindowed = kGame | kShowcase | kBattle;  // the programs that open a view

// The kind decides how parseValue() checks the text and which type is stored, so a caller of
// get<T>() must ask for that same type or it reads as empty.
enum class Value { None, Count, Seed, Epoch, Seconds, WindowSize, Stage, Bot, Renderer, Text };

// The name is also the key under which check() stores the value. A row whose value is None takes
// no argument, and one that leaves selects at Game does not choose a mode.
struct Flag {
    const char* name;
    Value value;
    const char* placeholder;
    unsigned modes;  // the modes it goes with
    const char* help;
    Mode selects = Mode::Game;  // a mode switch's mode; the game is what runs without one
};

// The order is the help's order.
constexpr Flag kFlags[] = {
    {"--help", Value::None, "", 0, "this list"},
    {"--version", Value::None, "", 0, "the version"},
    {"--showcase", Value::None, "", kShowcase, "the engine showcase instead of the game", Mode::Showcase},
    {"--battle", Value::Stage, "MISSION/STAGE", kBattle,
     "play one stage's battle: keys 1-4 press the stamps, space summons", Mode::Battle},
    {"--simulate", Value::Stage, "MISSION/STAGE", kSimulate,
     "a bot plays the stage headless; prints the result as JSON (needs --seed, --bot)", Mode::Simulate},
    {"--dump-catalogue", Value::None, "", bit(Mode::DumpCatalogue),
     "the catalogue as built for the save, as JSON", Mode::DumpCatalogue},
    {"--dump-save", Value::None, "", bit(Mode::DumpSave), "every saved key with its value, as JSON",
     Mode::DumpSave},
    {"--headless", Value::None, "", kWindowed, "no window; frames advance in exact 1/60 s steps"},
    {"--frames", Value::Count, "N", kWindowed, "stop after N frames (headless: 60 unless given)"},
    {"--screenshot", Value::Text, "FILE", kWindowed, "write the last frame to FILE (.png or .jpg)"},
    {"--window", Value::WindowSize, "WxH", kWindowed, "window size in points (headless: picture size)"},
    {"--renderer", Value::Renderer, "NAME", kWindowed, "render driver: opengl, opengles2 or software"},
    {"--frame-times", Value::Text, "FILE", kWindowed,
     "at the end, write each frame's start (game seconds) and length (ms) to FILE"},
    {"--input-script", Value::Text, "FILE", kGame,
     "play the script's waits, taps, keys and shots, then exit"},
    {"--clock", Value::Epoch, "EPOCH", kGame,
     "the game's clock starts at that second and moves with the frames"},
    {"--seed", Value::Seed, "N", kGame | kSimulate, "fix both random sources"},
    {"--reset-save", Value::None, "", kGame,
     "a new game, after \"yes\" on the terminal; the old save is kept"},
    {"--bot", Value::Bot, "NAME", kSimulate, "the simulated player: greedy or idle"},
    {"--max-seconds", Value::Seconds, "S", kSimulate, "battle time before the simulation gives up (1800)"},
    {"--data-dir", Value::Text, "DIR", kWindowed | kSimulate | kDumps,
     "saves, screenshots and shares (default: BEARBRAWL_DATA_DIR, else XDG data dir)"},
    {"--config", Value::Text, "FILE", kWindowed,
     "the settings file (default: BEARBRAWL_CONFIG, else XDG config dir)"},
};

// The result points into the static table, so it stays valid and two results can be compared by
// address. It is null for an unknown name.
const Flag* find(const std::string& name) {
    const std::string wanted = name == "-h" ? "--help" : name;
    for (const Flag& f : kFlags)
        if (wanted == f.name) return &f;
    return nullptr;
}

// Accepts a number only when from_chars uses up the whole text: "12" passes, while "12x" stops at
// the x and fails. An empty text, a leading space or plus sign, and a number too large for T fail
// too.
template <class T>
bool whole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

struct Parse {
    CommandLine::Parsed::Value value;
    std::string fault;  // empty when the text suits the switch, else what it should have been
};

// The text of a switch's value as its row's type.
Parse parseValue(const Flag& f, const std::string& text) {
    switch (f.value) {
        case Value::None: return {};
        case Value::Count: {
            int n = 0;
            if (whole(text, n) && n >= 0) return {n, {}};
            return {{}, "a whole number of 0 or more"};
        }
        case Value::Seed: {
            // The unsigned type refuses a minus sign by itself, so no range test is needed as it
            // is for the signed kinds.
            uint64_t n = 0;
            if (whole(text, n)) return {n, {}};
            return {{}, "a whole number of 0 or more"};
        }
        case Value::Epoch: {
            int64_t n = 0;
            if (whole(text, n) && n >= 0) return {n, {}};
            return {{}, "a second count since 1970 (0 or more)"};
        }
        case Value::Seconds: {
            double s = 0;
            // from_chars also reads "inf" and "nan" into a double, so without isfinite an endless
            // limit would pass the test for being above 0.
            if (whole(text, s) && std::isfinite(s) && s > 0) return {s, {}};
            return {{}, "a number of seconds above 0"};
        }
        case Value::WindowSize: {
            Size size;
            if (LaunchOptions::parseWindowSize(text, size)) return {size, {}};
            return {{}, "WxH, e.g. 640x1136"};
        }
        case Value::Stage: {
            BattleSimulator::Options stage;
            if (BattleSimulator::parseStage(text, stage))
                return {CommandLine::Stage{stage.mission, stage.stage}, {}};
            return {{}, "MISSION/STAGE, e.g. mission02/stage01"};
        }
        case Value::Bot:
            if (BattleSimulator::isKnownBot(text)) return {text, {}};
            return {{}, "greedy or idle"};
        case Value::Renderer:
            if (LaunchOptions::isKnownRenderer(text)) return {text, {}};
            return {{}, "opengl, opengles2 or software"};
        case Value::Text:
            if (!text.empty()) return {text, {}};
            return {{}, "a value that is not empty"};
    }
    // Each case above returns, so this serves only a kind that has been added without a case.
    return {};
}

std::string modeName(Mode m) {
    // Gives the switch that selects the mode, so a fault can read "--bot does not go with
    // --battle". Game is left out because rows that select no mode carry it as their default.
    for (const Flag& f : kFlags)
        if (f.selects == m && m != Mode::Game) return f.name;
    return "the game";
}

}  // namespace

std::vector<std::string> CommandLine::normalise(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        // Only a known switch that takes a value is split, and at the first equals sign:
        // "--data-dir=a=b" becomes "--data-dir" and "a=b". Something like "--headless=1" stays
        // whole, and check() then reports it as an unknown switch.
        const Flag* f =
            arg.rfind("--", 0) == 0 && eq != std::string::npos ? find(arg.substr(0, eq)) : nullptr;
        if (f && f->value != Value::None) {
            args.push_back(arg.substr(0, eq));
            args.push_back(arg.substr(eq + 1));
        } else {
            args.push_back(arg);
        }
    }
    return args;
}

CommandLine::Parsed CommandLine::check(const std::vector<std::string>& args) {
    Parsed result;
    // This pass comes before any validation, so --help still answers beside a misspelt switch. Of
    // the two, the one given first decides.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") result.mode = Mode::Help;
        if (arg == "--version") result.mode = Mode::Version;
        if (result.mode != Mode::Game) return result;
    }
    const Flag* modeFlag = nullptr;
    std::vector<const Flag*> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const Flag* f = find(arg);
        if (!f) {
            result.error =
                arg.rfind("-", 0) == 0 ? "unknown switch " + arg : "unexpected argument \"" + arg + "\"";
            return result;
        }
        if (f->value != Value::None) {
            // A switch right after means the value was left out, not a value spelt "--x".
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                result.error = arg + " needs a value (" + f->placeholder + ")";
                return result;
            }
            // Advancing i here uses up the value, so the loop does not take it for an argument of
            // its own. A text with a single dash, such as "-5", gets this far and is left to
            // parseValue() to judge.
            const std::string& text = args[++i];
            Parse parsed = parseValue(*f, text);
            if (!parsed.fault.empty()) {
                result.error = "bad " + arg + " \"" + text + "\": want " + parsed.fault;
                return result;
            }
            // A repeated switch overwrites its earlier value: "--seed 1 --seed 2" reads as 2.
            result.values_[f->name] = std::move(parsed.value);
        } else {
            result.values_[f->name] = std::monostate{};
        }
        if (f->selects != Mode::Game) {
            // Rows are compared by address, so repeating one mode switch is accepted, while two
            // different ones are a fault.
            if (modeFlag && modeFlag != f) {
                result.error = std::string(modeFlag->name) + " and " + f->name + " do not go together";
                return result;
            }
            modeFlag = f;
            result.mode = f->selects;
        }
        given.push_back(f);
    }
    for (const Flag* f : given) {
        // The mode is final by now, so "--bot greedy" may stand before --simulate, but on its own
        // it is refused as not going with the game. The empty masks of --help and --version are no
        // trouble, since the first loop has already returned for them.
        if (!(f->modes & bit(result.mode))) {
            result.error = std::string(f->name) + " does not go with " + modeName(result.mode);
            return result;
        }
    }
    return result;
}

LaunchOptions CommandLine::Parsed::launchOptions() const {
    LaunchOptions o;
    o.headless = has("--headless");
    o.frames = get<int>("--frames").value_or(0);
    // A headless run with no frame count, or with an explicit 0, gets the default count. With a
    // window the 0 is passed on as it is.
    if (o.headless && o.frames == 0) o.frames = LaunchOptions::kHeadlessFrames;
    o.screenshot = text("--screenshot");
    o.window = get<Size>("--window").value_or(Size());
    o.renderer = text("--renderer");
    o.dataDir = text("--data-dir");
    o.configFile = text("--config");
    o.frameTimes = text("--frame-times");
    return o;
}

std::string CommandLine::helpText() {
    std::string text =
        "usage: bearbrawl [SWITCH...]   (no switch: the game in a window)\n"
        "       bearbrawl --simulate MISSION/STAGE --seed N --bot NAME [--data-dir DIR] [--max-seconds "
        "S]\n\n";
    for (const Flag& f : kFlags) {
        std::string left =
            std::string(f.name) + (f.value == Value::None ? "" : std::string(" ") + f.placeholder);
        if (std::string(f.name) == "--help") left = "-h, --help";
        char line[256];
        // The left column is padded to 26 characters; a longer one is not cut but pushes its help
        // text to the right. The buffer holds 255 characters, and a line cut there would also lose
        // its newline.
        std::snprintf(line, sizeof line, "  %-26s %s\n", left.c_str(), f.help);
        text += line;
    }
    return text;
}

int CommandLine::fail(const std::string& why) {
    std::fprintf(stderr, "bearbrawl: %s\n(bearbrawl --help lists the switches)\n", why.c_str());
    return 2;
}

}  // namespace bb
