#include "platform/X11Desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>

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

}  // namespace bb
