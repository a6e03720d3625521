/*
 * Keeps a picture as rows of four-byte RGBA pixels, top-level index (y * width + x) * 4, and
 * builds, reads, crops and blends it. Coordinates outside the picture are tolerated throughout:
 * reads give transparent black, writes do nothing, and crops and blends work on the overlap only.
 */
#include "engine/core/Image.h"

#include <algorithm>

namespace bb {

// Negative sizes become 0, giving an image with no pixels; the buffer is sized from the clamped
// members, not the arguments.
Image::Image(int width, int height, Color4B fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Image Image::cropped(int x, int y, int w, int h) const {
    const int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
    // The lower bound is x0, not 0, so a negative w or h gives an empty image rather than a
    // negative size. With width_ 10, x = 8 and w = 5, columns 8 and 9 remain.
    const int x1 = std::clamp(x + w, x0, width_), y1 = std::clamp(y + h, y0, height_);
    Image out(x1 - x0, y1 - y0);
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
    for (int row = y0; row < y1; ++row)
        std::copy_n(&pixels_[(static_cast<size_t>(row) * width_ + x0) * 4], rowBytes,
                    &out.pixels_[static_cast<size_t>(row - y0) * rowBytes]);
    return out;
}

void Image::blendFrom(const Image& src, int x, int y) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + src.width_), y1 = std::min(height_, y + src.height_);
    for (int dy = y0; dy < y1; ++dy) {
        for (int dx = x0; dx < x1; ++dx) {
            const uint8_t* s = &src.pixels_[(static_cast<size_t>(dy - y) * src.width_ + (dx - x)) * 4];
            if (s[3] == 0) continue;
            uint8_t* d = &pixels_[(static_cast<size_t>(dy) * width_ + dx) * 4];
            const int sa = s[3], da = d[3];
            // Source-over alpha: sa = 128 over da = 255 gives 128 + 127 = 255.
            const int outA = sa + da * (255 - sa) / 255;
            if (outA == 0) continue;
            for (int c = 0; c < 3; ++c) {
                // Colours are stored unmultiplied, so they are weighted by alpha here and divided
                // by outA below. With those alphas, 200 over 100 gives (25600 + 12700) / 255 =
                // 150.
                const int premul = s[c] * sa + d[c] * da * (255 - sa) / 255;
                d[c] = static_cast<uint8_t>(std::min(255, premul / outA));
            }
            d[3] = static_cast<uint8_t>(outA);
        }
    }
}

}  // namespace bb
