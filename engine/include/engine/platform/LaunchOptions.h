#pragma once

#include <string>

#include "engine/base/Math.h"

namespace bb {

// How a program runs: the program fills these from its own checked command line.
struct LaunchOptions {
    // A headless run with no frame count given stops after this many.
    static constexpr int kHeadlessFrames = 60;

    bool headless = false;  // no window; frames advance in exact steps of the frame interval
    int frames = 0;         // stop after this many; 0: run until quit
    // Headless: draw into an off-screen surface even without --screenshot (set by programs
    // that capture frames along the way).
    bool offscreen = false;
    std::string screenshot;  // the last frame goes to this file (.png or .jpg)
    Size window;             // window size in points (headless: output pixels); empty: the default
    std::string renderer;    // SDL render driver; empty: the best there is
    std::string dataDir;     // where saves and screenshots go
    std::string configFile;  // the settings file
    std::string frameTimes;  // each frame's game time and length go to this file at the end

    // A run without a window that stops after that many frames (0: when the program ends it).
    static LaunchOptions headlessRun(int frames) {
        LaunchOptions o;
        o.headless = true;
        o.frames = frames;
        return o;
    }
    // "WxH", both sides 1..16384.
    static bool parseWindowSize(const std::string& text, Size& out);
    // The render drivers a view can be asked for: opengl, opengles2, software.
    static bool isKnownRenderer(const std::string& name);
};

}  // namespace bb
