#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace bb {

// A GPU or software texture owned by the active backend. Game and scene code only
// see its size; the backend keeps the real handle.
class Texture : public Ref {
public:
    virtual int getPixelsWide() const = 0;
    virtual int getPixelsHigh() const = 0;
    Size getContentSize() const { return Size(float(getPixelsWide()), float(getPixelsHigh())); }
};

enum class BlendMode {
    Alpha,        // src-alpha, one-minus-src-alpha
    Additive,     // src-alpha, one
    Premultiplied,
    None,
};

struct Vertex {
    Vec2 pos;        // design coordinates (y up)
    Color4B color;
    Vec2 uv;         // 0..1 texture coordinates (v down, as in the image)
};

// What nodes draw with. The backend converts design coordinates to the window and
// batches consecutive draws that share a texture and blend mode.
class Renderer {
public:
    virtual ~Renderer() = default;
    // A textured (or, with texture null, plain coloured) quad: corners in order
    // bottom-left, bottom-right, top-left, top-right.
    virtual void drawQuad(Texture* texture, const Vertex (&corners)[4], BlendMode blend) = 0;
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int count, BlendMode blend) = 0;
    // Design-space rectangle currently visible; nodes wholly outside it are skipped.
    virtual Rect getVisibleRect() const = 0;
};

}  // namespace bb
