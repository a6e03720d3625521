#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"

namespace bb {

// An RGBA8 picture in memory (straight alpha, rows top to bottom). Decoding and encoding
// go through the platform's image library; everything else is plain pixel work.
class Image {
public:
    // No picture the game ships comes near this; a larger one is refused (with a log line) before
    // its pixels are decoded, like a damaged one.
    static constexpr int kMaxSide = 4096;

    Image() = default;
    Image(int width, int height, Color4B fill = {0, 0, 0, 0});

    // Empty image (and a log line) when the file is missing or cannot be decoded.
    static Image loadFile(const std::string& path);
    // Width and height from a PNG or JPEG file's header, without decoding it; nullopt when the
    // file is neither or cannot be read.
    static std::optional<std::pair<int, int>> readFileSize(const std::string& path);
    // PNG, JPEG, TIFF... held in memory (e.g. a texture embedded in a data file).
    static Image decode(const uint8_t* data, size_t size);
    // PNG, or JPEG when the name ends in .jpg / .jpeg. False (and a log line) on failure.
    bool saveToFile(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    size_t byteSize() const { return pixels_.size(); }

    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B c);
    // A copy of a rectangle of this image (clamped to it).
    Image cropped(int x, int y, int w, int h) const;
    // Source-over composition of src at (x, y); parts outside this image are dropped.
    void blendFrom(const Image& src, int x, int y);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace bb
