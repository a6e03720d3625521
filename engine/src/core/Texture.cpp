#include "engine/core/Texture.h"

#include <algorithm>
#include <atomic>

namespace bb {

RefPtr<Texture> Texture::createWithImage(Image image, const std::string& sourcePath) {
    return createWithInit<Texture>(std::move(image), sourcePath);
}

RefPtr<Texture> Texture::createUndecoded(int width, int height, const std::string& sourcePath) {
    return createWithInit<Texture>(width, height, sourcePath);
}

void Texture::takeSerial() {
    static std::atomic<uint64_t> lastSerial{0};
    serial_ = ++lastSerial;
}

bool Texture::init(int width, int height, const std::string& sourcePath) {
    if (width <= 0 || height <= 0 || sourcePath.empty()) return false;
    takeSerial();
    width_ = width;
    height_ = height;
    sourcePath_ = sourcePath;
    visibleBounds_ = Rect(0, 0, float(width), float(height));
    return true;
}

bool Texture::init(Image image, const std::string& sourcePath) {
    if (image.empty()) return false;
    takeSerial();
    width_ = image.width();
    height_ = image.height();
    pixels_ = std::move(image);
    sourcePath_ = sourcePath;
    measureAlpha();
    return true;
}

// The renderer uses these to skip blending and the empty parts of a picture.
void Texture::measureAlpha() {
    const uint8_t* p = pixels_.data();
    bool opaque = true;
    int minX = width_, maxX = -1, minY = height_, maxY = -1;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = p + size_t(y) * size_t(width_) * 4;
        int first = -1, last = -1;
        for (int x = 0; x < width_; ++x) {
            const uint8_t a = row[size_t(x) * 4 + 3];
            if (a != 255) opaque = false;
            if (a == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = y;
    }
    measured_ = true;
    opaque_ = opaque;
    visibleBounds_ =
        maxX < 0 ? Rect() : Rect(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
    visibleTiles_ = opaque || maxX < 0 ? VisibleTiles() : VisibleTiles(p, width_, height_);
}

const Image* Texture::getPixels() {
    if (pixels_.empty() && !sourcePath_.empty()) pixels_ = Image::loadFile(sourcePath_);
    if (pixels_.empty() || pixels_.width() != width_ || pixels_.height() != height_) {
        pixels_ = Image();  // a file changed under a size-only texture is not drawn stretched
        return nullptr;
    }
    if (!measured_) measureAlpha();
    return &pixels_;
}

void Texture::releasePixelsIfReloadable() {
    if (!sourcePath_.empty()) pixels_ = Image();
}

}  // namespace bb
