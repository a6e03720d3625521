/*
 * Turns an SDL surface of whatever pixel format into tightly packed RGBA rows.
 */
#include "platform/SdlImageUtil.h"

#include <cstring>

namespace bb {

Image takeSurfaceAsImage(SDL_Surface* surface) {
    if (!surface) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the conversion is checked, so the caller's surface is released on failure too.
    SDL_FreeSurface(surface);
    if (!rgba) return {};
    Image image(rgba->w, rgba->h);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    SDL_LockSurface(rgba);
    // Row by row, because a surface's pitch may be larger than its width times 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.data() + rowBytes * y, static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * y,
                    rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace bb
