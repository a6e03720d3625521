/*
 * Waits for the renderer's next frame, crops it to the viewport, writes it to the writable path
 * and reports the outcome on the main thread.
 */
#include "engine/platform/SdlScreenshot.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/SdlRenderer.h"

namespace bb {

bool SdlScreenshot::saveDesignArea(const Image& output, const Rect& viewport, const std::string& path) {
    // Origin and size round separately to whole pixels: x 10.5 with width 99.4 crops 99 columns
    // starting at 11.
    const Image picture =
        output.cropped(int(std::lround(viewport.origin.x)), int(std::lround(viewport.origin.y)),
                       int(std::lround(viewport.size.width)), int(std::lround(viewport.size.height)));
    const bool ok = picture.saveToFile(path);
    if (!ok) logWarn("screenshot not saved: %s", path.c_str());
    return ok;
}

void SdlScreenshot::capture(const std::string& fileName, Callback done) {
    const std::string path = FileUtils::getInstance()->writablePathFor(fileName);
    renderer_.captureNextFrame([path, done = std::move(done)](const Image& output, const Rect& viewport) {
        const bool ok = saveDesignArea(output, viewport, path);
        // The path is passed even when saving failed, so the callback must check ok first.
        if (done) Director::getInstance()->performInMainThread([done, ok, path] { done(ok, path); });
    });
}

}  // namespace bb
