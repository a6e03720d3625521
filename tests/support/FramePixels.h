#pragma once

#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/platform/SdlRenderer.h"

// Reading back off-screen frames in design coordinates.
namespace bb::test {

// Runs one Director frame of dt and returns the whole output it drew.
inline Image captureFrame(SdlRenderer& renderer, float dt) {
    Image out;
    renderer.captureNextFrame([&out](const Image& img, const Rect&) { out = img; });
    Director::getInstance()->step(dt);
    return out;
}

// The output pixel under a design point (640 x 1136 letterboxed into the frame).
inline Color4B pixelAtDesign(const SdlRenderer& renderer, const Image& frame, Vec2 design) {
    const Rect vp = renderer.getViewport();
    const float k = vp.size.width / 640.0f;
    return frame.getPixel(int(vp.origin.x + design.x * k), int(vp.origin.y + (1136 - design.y) * k));
}

}  // namespace bb::test
