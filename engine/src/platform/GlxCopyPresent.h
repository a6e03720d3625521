#pragma once

#include <memory>

struct SDL_Window;
struct SDL_Rect;

namespace bb {

// Shows a window's GL frame by copying the back buffer to the screen (GLX_MESA_copy_sub_buffer)
// instead of swapping. The back buffer then still holds the whole last frame, so the next one
// may redraw only what changed, and only that part is copied. Made only for Mesa's software
// rasterisers, where filling pixels is what a frame costs and the copy is a plain one.
class GlxCopyPresent {
public:
    // Null when the window's current GL context is not such a one.
    static std::unique_ptr<GlxCopyPresent> forWindow(SDL_Window* window);
    virtual ~GlxCopyPresent() = default;
    // rect in output pixels, origin top-left; outputHeight is the drawable's height.
    virtual void present(const SDL_Rect& rect, int outputHeight) = 0;
};

}  // namespace bb
