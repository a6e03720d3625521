#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/core/Texture.h"

namespace bb {

enum class BlendMode {
    Alpha,          // src-alpha, one-minus-src-alpha
    Additive,       // src-alpha, one
    Premultiplied,  // one, one-minus-src-alpha
    None,
};

struct Vertex {
    Vec2 pos;  // design coordinates (y up)
    Color4B color;
    Vec2 uv;  // 0..1 texture coordinates (v down, as in the image)
};

// What nodes draw with. The backend converts design coordinates to the window and
// batches consecutive draws that share a texture and blend mode.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Frame bracket, called by the Director around drawing the scene.
    virtual void beginFrame(Size designSize) { (void)designSize; }
    virtual void endFrame() {}
    // Instead of beginFrame, when the output still shows the last frame drawn: a frame that
    // redraws only `areas` (design coordinates) and keeps the rest on screen. The renderer widens
    // each area to exactly what it redraws (whole output pixels) and drops those it would not
    // show; the frame is then drawn once per area, each time after beginArea(k). False when it
    // cannot keep the last frame (or a whole frame is cheaper): then call beginFrame and draw
    // everything.
    virtual bool beginFrameIn(Size designSize, std::vector<Rect>& areas) {
        (void)designSize;
        (void)areas;
        return false;
    }
    virtual void beginArea(size_t index) { (void)index; }
    // The design-space bounds of what drawing this quad can change on screen: its corners, or
    // less where the picture's transparent borders change nothing. Empty when it changes nothing.
    virtual Rect quadReach(Texture* texture, const Vertex (&corners)[4], BlendMode blend) const;
    // Design coordinates to output pixels (origin top-left), for the frame being drawn.
    virtual Affine getOutputTransform() const { return Affine::identity(); }

    // A textured (or, with texture null, plain coloured) quad: corners in order
    // bottom-left, bottom-right, top-left, top-right.
    virtual void drawQuad(Texture* texture, const Vertex (&corners)[4], BlendMode blend) = 0;
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int count, BlendMode blend) = 0;
    // Design-space rectangle currently visible; nodes wholly outside it are skipped.
    virtual Rect getVisibleRect() const = 0;
    // True when the next frame must reach the output even if it draws what the last one did
    // (a capture waits for it, the output changed size).
    virtual bool mustDrawNextFrame() const { return false; }

    // Clipping, in three phases: draws after beginClipping() form the mask, draws after
    // beginClippedContent() are the content, endClipping() puts the content where the mask
    // covers (alpha above alphaThreshold; with a threshold of 1 or more, wherever the mask
    // drew at all), or everywhere else when inverted. Clips nest. Without support a
    // clipping node draws its content unclipped.
    virtual bool supportsClipping() const { return false; }
    virtual void beginClipping(float alphaThreshold, bool inverted) {
        (void)alphaThreshold;
        (void)inverted;
    }
    virtual void beginClippedContent() {}
    virtual void endClipping() {}
};

}  // namespace bb
