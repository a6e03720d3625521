// The platform half of Image: decoding and encoding through SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Image.h"
#include "platform/SdlImageUtil.h"

namespace bb {
namespace {

bool endsWithNoCase(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && SDL_strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

}  // namespace

Image Image::loadFile(const std::string& path) {
    Image image = takeSurfaceAsImage(IMG_Load(path.c_str()));
    if (image.empty()) logWarn("cannot load image %s: %s", path.c_str(), IMG_GetError());
    return image;
}

Image Image::decode(const uint8_t* data, size_t size) {
    if (!data || size == 0) return {};
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    Image image = takeSurfaceAsImage(IMG_Load_RW(rw, 1));
    if (image.empty()) logWarn("cannot decode image data (%zu bytes): %s", size, IMG_GetError());
    return image;
}

bool Image::saveToFile(const std::string& path) const {
    if (empty()) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(data()), width_, height_, 32,
                                                              width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool jpeg = endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg");
    const int rc = jpeg ? IMG_SaveJPG(surface, path.c_str(), 90) : IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) logWarn("cannot save image %s: %s", path.c_str(), IMG_GetError());
    return rc == 0;
}

}  // namespace bb
