#pragma once

#include <string>
#include <vector>

struct SDL_Window;

namespace bb {

// Whether a window manager looks after the window's display. Full screen (and maximising) are
// requests to one; with none (a bare X server, a kiosk) the program has to do it by hand. True
// where the question does not arise (other video drivers, a build without X11).
bool windowManagerRuns(SDL_Window* window);

// Asks the display SDL will open whether GL there can only be Mesa's software rasteriser: an X
// server that offers no direct rendering (a virtual frame buffer, a remote desktop), or
// LIBGL_ALWAYS_SOFTWARE set. False where it cannot tell (no X display, another video driver, a build
// without X11). Its connection stays open while the object lives: a bare X server resets when its
// last client leaves, and a connection opened during the reset fails, so keep it until SDL's own
// connection is open.
class DisplayProbe {
public:
    DisplayProbe();
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;
    bool onlySoftwareGL() const { return onlySoftwareGL_; }

private:
    void* display_ = nullptr;
    bool onlySoftwareGL_ = false;
};

// The rule itself, given the X server's extensions and LIBGL_ALWAYS_SOFTWARE (null when unset).
bool onlySoftwareGL(const std::vector<std::string>& serverExtensions, const char* alwaysSoftware);

}  // namespace bb
