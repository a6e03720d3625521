#pragma once

#include "engine/base/Math.h"
#include "engine/core/Image.h"
#include "engine/services/Screenshot.h"

namespace bb {

class SdlRenderer;

// Screenshots of the design area (without letterbox bars) of an SdlRenderer's frames.
class SdlScreenshot : public Screenshot {
public:
    explicit SdlScreenshot(SdlRenderer& renderer) : renderer_(renderer) {}
    void capture(const std::string& fileName, Callback done) override;
    // Writes the design area of a captured output to path.
    static bool saveDesignArea(const Image& output, const Rect& viewport, const std::string& path);

private:
    SdlRenderer& renderer_;
};

}  // namespace bb
