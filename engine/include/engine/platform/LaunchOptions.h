#pragma once

#include <string>

#include "engine/base/Math.h"

namespace bb {

// Command-line switches of the desktop program:
//   --headless            no window; frames advance in exact steps of the frame interval
//   --frames N            stop after N frames (headless default: 60)
//   --screenshot FILE     write the last frame to FILE (.png or .jpg)
//   --window WxH          window size in points (headless: output pixels)
//   --renderer NAME       SDL render driver (opengl, opengles2, software)
//   --data-dir DIR        where saves and screenshots go
//   --config FILE         the settings file
struct LaunchOptions {
    bool headless = false;
    int frames = 0;  // 0: run until quit (parse makes it 60 for --headless)
    // Headless: draw into an off-screen surface even without --screenshot (set by programs
    // that capture frames along the way).
    bool offscreen = false;
    std::string screenshot;
    Size window;
    std::string renderer;
    std::string dataDir;
    std::string configFile;
    bool valid = true;  // false when an argument was malformed
    std::string error;

    // Anything else on the command line makes the options invalid.
    static LaunchOptions parse(int argc, const char* const* argv);
    // "WxH", both sides 1..16384.
    static bool parseWindowSize(const std::string& text, Size& out);
    // The render drivers a view can be asked for: opengl, opengles2, software.
    static bool isKnownRenderer(const std::string& name);
};

}  // namespace bb
