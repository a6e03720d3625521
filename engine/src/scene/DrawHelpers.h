#pragma once

#include "engine/core/Renderer.h"
#include "engine/scene/Node.h"

namespace bb {

// Texture coordinates of a quad: u0/v0 at the left/top edge of the picture, u1/v1 at the
// right/bottom (swapped for flips).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// UVs of a pixel rectangle (origin top-left, as in the image) of a texture.
UvRect uvForPixels(const Texture& texture, const Rect& pixels, bool flipX, bool flipY);

// The node's colour and opacity as drawn (after cascading).
Color4B displayedColor4B(const Node& node);

// Builds the corners of a local rectangle under nodeToWorld; false (nothing to draw)
// when the quad lies wholly outside the visible rectangle.
bool buildQuad(const Affine& nodeToWorld, const Rect& local, const UvRect& uv, Color4B color,
               const Rect& visible, Vertex (&out)[4]);

}  // namespace bb
