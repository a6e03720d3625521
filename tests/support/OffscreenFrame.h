#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/platform/SdlView.h"
#include "support/FramePixels.h"

namespace bb::test {

// A 640 × 1136 off-screen view that the Director draws into, for tests that look at the pixels
// of a scene. Open it before the scene is built (textures are made for its renderer) and close
// it before the services and singletons are reset.
class OffscreenFrame {
public:
    // False when the machine has no off-screen renderer.
    bool open() {
        view_ = SdlView::createOffscreen({640, 1136});
        if (!view_) return false;
        Director::getInstance()->setRenderer(&view_->getRenderer());
        return true;
    }
    void close() {
        Director::destroyInstance();  // textures go while their renderer still exists
        view_.reset();
    }

    // Runs one 1/60 s frame and returns what it drew (empty when nothing was captured).
    Image next() { return captureFrame(view_->getRenderer(), 1.0f / 60); }
    // The pixel at a point of the design space.
    Color4B at(const Image& frame, Vec2 design) const {
        return pixelAtDesign(view_->getRenderer(), frame, design);
    }
    // Keeps the frame as renders/<name> in the build directory, to be looked at.
    static void keep(const Image& frame, const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(BB_BINARY_DIR) / "renders";
        std::filesystem::create_directories(dir);
        frame.saveToFile((dir / name).string());
    }

    static int brightness(Color4B c) { return (c.r + c.g + c.b) / 3; }

private:
    std::unique_ptr<SdlView> view_;
};

}  // namespace bb::test
