/*
 * Gives a picture's texture two starting states: pixels decoded at once, or just a size and a
 * source path, with the pixels loaded when getPixels first needs them. Pixels come and go through
 * holdPixels, and the backend's copy through setBackendHandle, so the process-wide counters behind
 * totals() stay in step with what textures hold. measureAlpha runs once per texture, as soon as
 * pixels exist, and its results outlive their release. A texture counts as alive from takeSerial
 * to its destructor.
 */
#include "engine/core/Texture.h"

#include <algorithm>
#include <atomic>

namespace bb {
namespace {

// Textures live on the main thread, but tests and tools may make them elsewhere: atomics keep
// the sums right at no real cost.
struct Counters {
    std::atomic<size_t> textures{0};
    std::atomic<size_t> pixelBytes{0}, peakPixelBytes{0};
    std::atomic<size_t> uploaded{0}, uploadedBytes{0}, peakUploadedBytes{0}, uploadedMarginBytes{0};
};

Counters& counters() {
    static Counters c;
    return c;
}

// Raises the sum, then lifts the peak to it. When the exchange fails, seen is reloaded with the
// current peak, so the loop ends once this value is stored or another thread has stored one at
// least as large.
void add(std::atomic<size_t>& sum, std::atomic<size_t>& peak, size_t bytes) {
    const size_t now = sum.fetch_add(bytes) + bytes;
    size_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

}  // namespace

Texture::Totals Texture::totals() {
    const Counters& c = counters();
    return {c.textures.load(),           c.pixelBytes.load(),    c.peakPixelBytes.load(),
            c.uploaded.load(),           c.uploadedBytes.load(), c.peakUploadedBytes.load(),
            c.uploadedMarginBytes.load()};
}

Texture::~Texture() {
    holdPixels(Image());
    setBackendHandle(nullptr);
    // A texture whose init refused its arguments still has serial 0 and was never counted, so it
    // must not be subtracted.
    if (serial_ != 0) counters().textures.fetch_sub(1);
}

void Texture::holdPixels(Image image) {
    Counters& c = counters();
    // The old size has to be read before the move replaces pixels_. Subtracting it first also
    // keeps a replacement from counting both images in the peak.
    c.pixelBytes.fetch_sub(pixels_.byteSize());
    pixels_ = std::move(image);
    add(c.pixelBytes, c.peakPixelBytes, pixels_.byteSize());
}

// Only gaining a first handle or losing the last one changes the sums; swapping one handle for
// another, or null for null, leaves them alone.
void Texture::setBackendHandle(std::unique_ptr<BackendHandle> handle) {
    Counters& c = counters();
    const size_t bytes = size_t(width_) * size_t(height_) * 4;
    // The bounds are measured before a backend can upload, so both ends count the same margin.
    const size_t visible = size_t(visibleBounds_.size.width) * size_t(visibleBounds_.size.height) * 4;
    // A 100 by 50 texture takes 20000 bytes; if 60 by 50 of it is visible, 12000 are useful and
    // the margin is 8000.
    const size_t margin = bytes > visible ? bytes - visible : 0;
    if (handle_ && !handle) {
        c.uploaded.fetch_sub(1);
        c.uploadedBytes.fetch_sub(bytes);
        c.uploadedMarginBytes.fetch_sub(margin);
    } else if (!handle_ && handle) {
        c.uploaded.fetch_add(1);
        add(c.uploadedBytes, c.peakUploadedBytes, bytes);
        c.uploadedMarginBytes.fetch_add(margin);
    }
    handle_ = std::move(handle);
}

RefPtr<Texture> Texture::createWithImage(Image image, const std::string& sourcePath) {
    return createWithInit<Texture>(std::move(image), sourcePath);
}

RefPtr<Texture> Texture::createUndecoded(int width, int height, const std::string& sourcePath) {
    return createWithInit<Texture>(width, height, sourcePath);
}

void Texture::takeSerial() {
    static std::atomic<uint64_t> lastSerial{0};
    // The first serial is 1, which leaves 0 to mean that init never succeeded.
    serial_ = ++lastSerial;
    counters().textures.fetch_add(1);
}

bool Texture::init(int width, int height, const std::string& sourcePath) {
    if (width <= 0 || height <= 0 || sourcePath.empty()) return false;
    takeSerial();
    width_ = width;
    height_ = height;
    sourcePath_ = sourcePath;
    // Until the alpha is measured the whole picture counts as visible, so nothing is cut off.
    visibleBounds_ = Rect(0, 0, float(width), float(height));
    return true;
}

bool Texture::init(Image image, const std::string& sourcePath) {
    if (image.empty()) return false;
    takeSerial();
    // The size is read before the image is moved away, and measureAlpha needs both the size and
    // the held pixels.
    width_ = image.width();
    height_ = image.height();
    holdPixels(std::move(image));
    sourcePath_ = sourcePath;
    measureAlpha();
    return true;
}

// The renderer uses these to skip blending and the empty parts of a picture.
void Texture::measureAlpha() {
    const uint8_t* p = pixels_.data();
    bool opaque = true;
    // The box starts inside out, so the first visible texel sets every side, and maxX still at -1
    // means none was found. Alphas 0, 255, 128, 0 in a row give first 1 and last 2, a width of 2.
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

// Returns null when the pixels cannot be had or no longer match the size. A failure leaves pixels_
// empty, so the next call reads the file again. The pointer refers to the texture's own image,
// which releasePixelsIfReloadable empties.
const Image* Texture::getPixels() {
    if (pixels_.empty() && !sourcePath_.empty()) holdPixels(Image::loadFile(sourcePath_));
    if (pixels_.empty() || pixels_.width() != width_ || pixels_.height() != height_) {
        holdPixels(Image());  // a file changed under a size-only texture is not drawn stretched
        return nullptr;
    }
    if (!measured_) measureAlpha();
    return &pixels_;
}

void Texture::releasePixelsIfReloadable() {
    if (!sourcePath_.empty()) holdPixels(Image());
}

}  // namespace bb
