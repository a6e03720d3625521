#include "platform/X11Desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#ifdef BB_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace bb {

bool windowManagerRuns(SDL_Window* window) {
#ifdef BB_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // A running window manager names its check window on the root (the EWMH convention).
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data) == Success &&
                       data && count == 1;
    if (data) XFree(data);
    return named;
#else
    (void)window;
    return true;
#endif
}

bool onlySoftwareGL(const std::vector<std::string>& serverExtensions, const char* alwaysSoftware) {
    // Mesa reads the variable as a boolean: these words turn it on, anything else leaves it off.
    if (alwaysSoftware)
        for (const char* on : {"1", "true", "y", "yes"})
            if (std::strcmp(alwaysSoftware, on) == 0) return true;
    if (serverExtensions.empty()) return false;  // nothing known of the server
    // A GPU driver renders directly (DRI2, DRI3), or through its vendor's own extension.
    for (const char* direct : {"DRI2", "DRI3", "NV-GLX"})
        if (std::find(serverExtensions.begin(), serverExtensions.end(), direct) != serverExtensions.end())
            return false;
    return true;
}

DisplayProbe::DisplayProbe() {
#ifdef BB_HAVE_X11
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && *driver && std::strcmp(driver, "x11") != 0) return;
    if (!SDL_getenv("DISPLAY")) return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    display_ = display;
    int count = 0;
    char** names = XListExtensions(display, &count);
    const std::vector<std::string> extensions(names, names + (names ? count : 0));
    if (names) XFreeExtensionList(names);
    onlySoftwareGL_ = bb::onlySoftwareGL(extensions, std::getenv("LIBGL_ALWAYS_SOFTWARE"));
#endif
}

DisplayProbe::~DisplayProbe() {
#ifdef BB_HAVE_X11
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
#endif
}

}  // namespace bb
