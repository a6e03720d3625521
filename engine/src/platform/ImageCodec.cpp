// The platform half of Image: decoding and encoding through SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Image.h"
#include "platform/SdlImageUtil.h"

namespace bb {
namespace {

bool endsWithNoCase(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && SDL_strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

struct Size {
    int width = 0, height = 0;
};

int bigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v > 0x7fffffff ? 0x7fffffff : static_cast<int>(v);
}

// The size a PNG or JPEG says it has, read from its header without decoding anything; nothing
// for other formats (they are checked once decoded).
std::optional<Size> sizeInHeader(const uint8_t* p, size_t n) {
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 24 && std::memcmp(p, kPng, sizeof kPng) == 0)
        return Size{bigEndian(p + 16, 4), bigEndian(p + 20, 4)};
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return std::nullopt;
    // JPEG: walk the segments to the frame header (any SOFn; C4, C8 and CC are other markers).
    for (size_t i = 2; i + 4 <= n;) {
        if (p[i] != 0xFF) return std::nullopt;
        const uint8_t marker = p[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {  // markers without a length
            i += 2;
            continue;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && i + 9 <= n) return Size{bigEndian(p + i + 7, 2), bigEndian(p + i + 5, 2)};
        i += 2 + static_cast<size_t>(bigEndian(p + i + 2, 2));
    }
    return std::nullopt;
}

bool tooLarge(const Size& s) { return s.width > Image::kMaxSide || s.height > Image::kMaxSide; }

// Decodes a picture held in memory, refusing one larger than any the game uses before its pixels
// take memory (a small PNG can claim 20000 x 20000). what names it in the log; the extension is a
// hint for formats without a signature.
Image checkedDecode(const uint8_t* data, size_t size, const std::string& what, const char* extension) {
    const std::optional<Size> claimed = sizeInHeader(data, size);
    if (claimed && tooLarge(*claimed)) {
        logWarn("cannot load image %s: %dx%d is larger than the %dx%d a picture may have", what.c_str(),
                claimed->width, claimed->height, Image::kMaxSide, Image::kMaxSide);
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    Image image = takeSurfaceAsImage(IMG_LoadTyped_RW(rw, 1, extension));
    if (image.empty()) {
        logWarn("cannot load image %s: %s", what.c_str(), IMG_GetError());
        return {};
    }
    if (tooLarge({image.width(), image.height()})) {
        logWarn("cannot load image %s: %dx%d is larger than the %dx%d a picture may have", what.c_str(),
                image.width(), image.height(), Image::kMaxSide, Image::kMaxSide);
        return {};
    }
    return image;
}

}  // namespace

Image Image::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        logWarn("cannot load image %s: %s", path.c_str(), in ? "no data" : "cannot open the file");
        return {};
    }
    const size_t dot = path.find_last_of('.');
    const std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    return checkedDecode(bytes.data(), bytes.size(), path, extension.c_str());
}

Image Image::decode(const uint8_t* data, size_t size) {
    if (!data || size == 0) return {};
    return checkedDecode(data, size, formatString("data (%zu bytes)", size), nullptr);
}

bool Image::saveToFile(const std::string& path) const {
    if (empty()) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(data()), width_, height_,
                                                              32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool jpeg = endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg");
    const int rc = jpeg ? IMG_SaveJPG(surface, path.c_str(), 90) : IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) logWarn("cannot save image %s: %s", path.c_str(), IMG_GetError());
    return rc == 0;
}

}  // namespace bb
