#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace bb {

// One line of an input script.
struct InputCommand {
    enum class Kind { Wait, Tap, Key, Shot };
    Kind kind = Kind::Wait;
    int line = 0;        // 1-based, for messages
    double seconds = 0;  // Wait
    Vec2 point;          // Tap, design coordinates
    std::string text;    // Key: the SDL key name as the window reports it; Shot: the file
};

// A scripted session for bug reports and walkthroughs, one command a line:
//   wait SECONDS   let that much game time pass before the next line
//   tap X Y        a touch that begins and ends at (X, Y) in design coordinates
//   key NAME       a key pressed and released; NAME is an SDL key name ("Escape", "Return", "A")
//   shot FILE      write the next frame drawn to FILE (.png or .jpg), relative to the working
//                  directory; the line after it runs a frame later, so it is not in the picture
// Blank lines and lines starting with # are skipped.
class InputScript {
public:
    // Nothing on the first bad line; error then reads "SOURCE line N: what is wrong".
    static std::optional<InputScript> parse(std::string_view text, const std::string& source,
                                            std::string* error);
    static std::optional<InputScript> load(const std::string& path, std::string* error);

    const std::vector<InputCommand>& commands() const { return commands_; }
    bool hasShots() const;

private:
    std::vector<InputCommand> commands_;
};

// Plays a script against the running game: call beforeFrame before every frame. Touches and
// keys are queued for that frame; a wait lets whole frames pass; once every line has run and
// every shot is written, the director is told to end.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script);

    void beforeFrame(float dt);
    bool isFinished() const { return finished_; }
    // Shots that could not be written (also logged).
    int failedShots() const { return shots_->failed; }

private:
    // Shared with the capture call-backs, which may outlive a frame.
    struct Shots {
        int pending = 0;
        int failed = 0;
    };

    void run(const InputCommand& command);
    void shoot(const InputCommand& command);

    InputScript script_;
    size_t next_ = 0;
    double waitLeft_ = 0;
    std::shared_ptr<Shots> shots_ = std::make_shared<Shots>();
    bool finished_ = false;
};

}  // namespace bb
