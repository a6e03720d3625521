#pragma once

struct SDL_Window;

namespace bb {

// Whether a window manager looks after the window's display. Full screen (and maximising) are
// requests to one; with none (a bare X server, a kiosk) the program has to do it by hand. True
// where the question does not arise (other video drivers, a build without X11).
bool windowManagerRuns(SDL_Window* window);

}  // namespace bb
