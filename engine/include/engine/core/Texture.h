#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Image.h"
#include "engine/core/VisibleTiles.h"

namespace bb {

// A picture the renderer can draw. It is created from pixels (decoded file or generated)
// and uploaded by the active backend on first use. A texture loaded from a file frees its
// pixels once uploaded and reloads them if a later renderer needs them again.
class Texture : public Ref {
public:
    // Backend data attached to a texture (the GPU handle); freed with the texture.
    class BackendHandle {
    public:
        BackendHandle() = default;
        BackendHandle(const BackendHandle&) = delete;  // it owns the GPU copy
        BackendHandle& operator=(const BackendHandle&) = delete;
        virtual ~BackendHandle() = default;
    };

    // What every live texture holds, for the memory report: decoded pixels kept in memory, and
    // the size of the copies the backends hold (4 bytes a pixel, whatever the driver does inside).
    struct Totals {
        size_t textures = 0;
        size_t pixelBytes = 0, peakPixelBytes = 0;
        size_t uploaded = 0, uploadedBytes = 0, peakUploadedBytes = 0;
        size_t uploadedMarginBytes = 0;  // of those, outside the pictures' visible bounds
    };
    static Totals totals();

    ~Texture() override;
    static RefPtr<Texture> createWithImage(Image image, const std::string& sourcePath = {});
    // A picture known by its size only, decoded from sourcePath when a backend first needs it
    // (runs that never draw decode nothing). Until then it reads as neither opaque nor cut.
    static RefPtr<Texture> createUndecoded(int width, int height, const std::string& sourcePath);
    bool init(Image image, const std::string& sourcePath);
    bool init(int width, int height, const std::string& sourcePath);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    // Full path of the file it came from, empty for generated textures.
    const std::string& getSourcePath() const { return sourcePath_; }
    // Found once from the pixels it was made with: whether every pixel is fully opaque, and the
    // smallest pixel rectangle (origin top-left) holding every pixel that is not fully
    // transparent (empty for a wholly transparent picture).
    bool isOpaque() const { return opaque_; }
    const Rect& getVisibleBounds() const { return visibleBounds_; }
    // Where inside those bounds it can show, tile by tile; empty (never cut) for an opaque or
    // small picture, and until the pixels are known.
    const VisibleTiles& getVisibleTiles() const { return visibleTiles_; }
    // A number no other texture of this run has (an address can be reused once a texture is freed).
    uint64_t getSerial() const { return serial_; }

    // --- for backends ---------------------------------------------------------------
    // The pixels, reloaded from the source file when they were dropped; null if gone for good.
    const Image* getPixels();
    // Called once the backend holds a copy: file-backed pixels need not stay in memory.
    void releasePixelsIfReloadable();
    BackendHandle* getBackendHandle() const { return handle_.get(); }
    void setBackendHandle(std::unique_ptr<BackendHandle> handle);

private:
    void holdPixels(Image image);
    void measureAlpha();
    void takeSerial();

    int width_ = 0, height_ = 0;
    uint64_t serial_ = 0;
    bool opaque_ = false;
    bool measured_ = false;
    Rect visibleBounds_;
    VisibleTiles visibleTiles_;
    Image pixels_;
    std::string sourcePath_;
    std::unique_ptr<BackendHandle> handle_;
};

}  // namespace bb
