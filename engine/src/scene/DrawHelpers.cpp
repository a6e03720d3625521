/*
 * Turns a rectangle of a node into the four coloured, textured vertices of a quad. uvForPixels
 * maps image pixels to texture fractions; buildQuad moves the corners through the given transform
 * and reports whether they can be seen, so that a caller such as Label can skip its drawing.
 */
#include "scene/DrawHelpers.h"

#include <algorithm>
#include <utility>

namespace bb {

UvRect uvForPixels(const Texture& texture, const Rect& pixels, bool flipX, bool flipY) {
    // At least 1, so that a texture without size never divides by zero. On a texture 200 wide,
    // pixels 50 to 100 give u 0.25 to 0.5.
    const float w = float(std::max(1, texture.getPixelsWide()));
    const float h = float(std::max(1, texture.getPixelsHigh()));
    UvRect uv{pixels.getMinX() / w, pixels.getMinY() / h, pixels.getMaxX() / w, pixels.getMaxY() / h};
    if (flipX) std::swap(uv.u0, uv.u1);
    if (flipY) std::swap(uv.v0, uv.v1);
    return uv;
}

Color4B displayedColor4B(const Node& node) {
    return Color4B(node.getDisplayedColor(), node.getDisplayedOpacity());
}

bool buildQuad(const Affine& t, const Rect& local, const UvRect& uv, Color4B color, const Rect& visible,
               Vertex (&out)[4]) {
    const float x0 = local.getMinX(), x1 = local.getMaxX(), y0 = local.getMinY(), y1 = local.getMaxY();
    // Bottom-left, bottom-right, top-left, top-right; the picture's top row is v0.
    out[0] = {t.apply({x0, y0}), color, {uv.u0, uv.v1}};
    out[1] = {t.apply({x1, y0}), color, {uv.u1, uv.v1}};
    out[2] = {t.apply({x0, y1}), color, {uv.u0, uv.v0}};
    out[3] = {t.apply({x1, y1}), color, {uv.u1, uv.v0}};
    float minX = out[0].pos.x, maxX = minX, minY = out[0].pos.y, maxY = minY;
    for (const Vertex& v : out) {
        minX = std::min(minX, v.pos.x);
        maxX = std::max(maxX, v.pos.x);
        minY = std::min(minY, v.pos.y);
        maxY = std::max(maxY, v.pos.y);
    }
    // Tests the upright box round the corners, touching edges included, so a rotated quad just
    // outside a corner of the view may still count as visible.
    return maxX >= visible.getMinX() && minX <= visible.getMaxX() && maxY >= visible.getMinY() &&
           minY <= visible.getMaxY();
}

}  // namespace bb
