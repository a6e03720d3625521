#include "engine/platform/InputScript.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/services/Screenshot.h"
#include "engine/services/Services.h"

namespace bb {
namespace {

// Well under one frame: float frame steps that add up to a wait end it, not the frame after.
constexpr double kWaitTolerance = 1e-4;

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The line without its comment: a '#' at its start or after a space starts one ("tap 1 2  # the
// button"); one inside a word ("shot a#1.png") is part of it.
std::string_view withoutComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return trim(line.substr(0, i));
    return line;
}

bool parseNumber(std::string_view word, double& out) { return parseDecimal(word, out) && std::isfinite(out); }

bool hasPictureExtension(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// The command of one line, or the reason it is not one.
std::optional<InputCommand> parseLine(std::string_view line, std::string& why) {
    const auto words = splitWords(line);
    const std::string_view verb = words.front();
    // Key names may hold spaces ("Left Shift"), and so may file names.
    const std::string rest(trim(line.substr(verb.size())));
    InputCommand c;
    if (verb == "wait") {
        c.kind = InputCommand::Kind::Wait;
        if (words.size() != 2 || !parseNumber(words[1], c.seconds) || c.seconds < 0) {
            why = "wait needs one number of seconds, 0 or more";
            return std::nullopt;
        }
    } else if (verb == "tap") {
        c.kind = InputCommand::Kind::Tap;
        double x = 0, y = 0;
        if (words.size() != 3 || !parseNumber(words[1], x) || !parseNumber(words[2], y)) {
            why = "tap needs two numbers, X Y in design coordinates";
            return std::nullopt;
        }
        c.point = {float(x), float(y)};
    } else if (verb == "key") {
        c.kind = InputCommand::Kind::Key;
        const SDL_Keycode code = rest.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(rest.c_str());
        if (code == SDLK_UNKNOWN) {
            why = rest.empty() ? "key needs an SDL key name" : "unknown key name \"" + rest + "\"";
            return std::nullopt;
        }
        c.text = SDL_GetKeyName(code);  // the spelling the window reports ("escape" -> "Escape")
    } else if (verb == "shot") {
        c.kind = InputCommand::Kind::Shot;
        c.text = rest;
        if (c.text.empty() || !hasPictureExtension(c.text)) {
            why = "shot needs a file name ending in .png or .jpg";
            return std::nullopt;
        }
    } else {
        why = "unknown command \"" + std::string(verb) + "\" (want wait, tap, key or shot)";
        return std::nullopt;
    }
    return c;
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, const std::string& source,
                                              std::string* error) {
    InputScript script;
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = withoutComment(trim(text.substr(pos, end - pos)));
        pos = end + 1;
        ++number;
        if (line.empty()) continue;
        std::string why;
        auto command = parseLine(line, why);
        if (!command) {
            if (error) *error = "input script " + source + " line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        command->line = number;
        script.commands_.push_back(std::move(*command));
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read input script " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

bool InputScript::hasShots() const {
    return std::any_of(commands_.begin(), commands_.end(),
                       [](const InputCommand& c) { return c.kind == InputCommand::Kind::Shot; });
}

InputScriptPlayer::InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

void InputScriptPlayer::beforeFrame(float dt) {
    if (finished_) return;
    // The coming frame is part of the wait in progress.
    if (waitLeft_ > kWaitTolerance) {
        waitLeft_ -= dt;
        return;
    }
    const auto& commands = script_.commands();
    while (next_ < commands.size()) {
        const InputCommand& command = commands[next_++];
        if (command.kind == InputCommand::Kind::Wait) {
            waitLeft_ = command.seconds;
            if (waitLeft_ > kWaitTolerance) {
                waitLeft_ -= dt;
                return;
            }
            continue;
        }
        run(command);
        // The picture is of this frame: what follows waits for the next one.
        if (command.kind == InputCommand::Kind::Shot) return;
    }
    // Every line has run: end once the last pictures are on disk.
    if (shots_->pending > 0) return;
    finished_ = true;
    Director::getInstance()->end();
}

// Each tap, key and shot leaves a line in the log as it is played: a bug report shows how far the
// script got, and a watching test can act at a known point of the session.
void InputScriptPlayer::run(const InputCommand& command) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    switch (command.kind) {
        case InputCommand::Kind::Tap:
            logInfo("input script: line %d: tap %g %g", command.line, command.point.x, command.point.y);
            dispatcher->postTouch(TouchPhase::Began, command.point);
            dispatcher->postTouch(TouchPhase::Ended, command.point);
            break;
        case InputCommand::Kind::Key:
            logInfo("input script: line %d: key %s", command.line, command.text.c_str());
            dispatcher->postKey(command.text, true);
            dispatcher->postKey(command.text, false);
            break;
        case InputCommand::Kind::Shot: shoot(command); break;
        case InputCommand::Kind::Wait: break;
    }
}

void InputScriptPlayer::shoot(const InputCommand& command) {
    const std::string path = std::filesystem::absolute(command.text).string();
    ++shots_->pending;
    Services::screenshot().capture(
        path, [shots = shots_, line = command.line](bool ok, const std::string& written) {
            --shots->pending;
            if (ok) {
                logInfo("input script: line %d wrote %s", line, written.c_str());
            } else {
                ++shots->failed;
                logError("input script: line %d could not write %s", line, written.c_str());
            }
        });
}

}  // namespace bb
