/*
 * Decides whether a window's frames can be shown by copying the back buffer, and does that copy.
 * The factory looks up the GLX and GL entry points at run time through SDL, then returns null at
 * the first check that fails: window system, context, extension or renderer. The object it returns
 * keeps the display, window and function pointer, so it is usable only while that window exists.
 * Builds without X11 always get null.
 */
#include "platform/GlxCopyPresent.h"

#include <SDL.h>

#if defined(BB_HAVE_X11) && !defined(__EMSCRIPTEN__)
#include <SDL_syswm.h>

#include <cstring>
#endif

namespace bb {

#if defined(BB_HAVE_X11) && !defined(__EMSCRIPTEN__)
namespace {

using GetCurrentContext = void* (*)();
using QueryExtensionsString = const char* (*)(Display*, int);
using CopySubBuffer = void (*)(Display*, unsigned long, int, int, int, int);
using GetString = const unsigned char* (*)(unsigned);
constexpr unsigned kGlRenderer = 0x1F01;

// Matches whole words only: looking for "ab" in "abc ab" rejects the first hit, as 'c' follows it,
// and accepts the second. A null list gives false. The word must not be empty, since the search
// advances by its length.
bool hasWord(const char* list, const char* word) {
    const size_t n = std::strlen(word);
    for (const char* at = list; at && (at = std::strstr(at, word)); at += n)
        if ((at == list || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
    return false;
}

class Copy : public GlxCopyPresent {
public:
    Copy(Display* display, unsigned long window, CopySubBuffer copy)
        : display_(display), window_(window), copy_(copy) {}
    void present(const SDL_Rect& rect, int outputHeight) override {
        if (rect.w <= 0 || rect.h <= 0) return;
        // GLX counts rows from the bottom, the caller from the top: with an output 1080 high, y
        // 100 and h 50 become 930.
        copy_(display_, window_, rect.x, outputHeight - rect.y - rect.h, rect.w, rect.h);
    }

private:
    Display* display_;
    unsigned long window_;
    CopySubBuffer copy_;
};

}  // namespace

std::unique_ptr<GlxCopyPresent> GlxCopyPresent::forWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version to know which layout of the struct to fill, so it is set before the
    // query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto current = reinterpret_cast<GetCurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto extensions =
        reinterpret_cast<QueryExtensionsString>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    auto glString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!current || !extensions || !copy || !glString || !current()) return nullptr;
    Display* display = info.info.x11.display;
    // A non-null address does not prove support, as GLX may hand out stubs for unknown names; the
    // extension list decides.
    if (!hasWord(extensions(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) return nullptr;
    const auto* renderer = reinterpret_cast<const char*>(glString(kGlRenderer));
    if (!renderer || (!std::strstr(renderer, "llvmpipe") && !std::strstr(renderer, "softpipe")))
        return nullptr;
    return std::make_unique<Copy>(display, info.info.x11.window, copy);
}

#else

std::unique_ptr<GlxCopyPresent> GlxCopyPresent::forWindow(SDL_Window*) { return nullptr; }

#endif

}  // namespace bb
