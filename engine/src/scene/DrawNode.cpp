/*
 * Collects solid shapes as coloured triangles in the node's own space and draws them all in one
 * call. The shapes go through drawSolidPoly to addTriangle, which also widens the bounds that draw
 * culls with. They stay until clear is called; draw writes moved and tinted copies to a scratch
 * buffer and leaves the stored triangles as they were.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace bb {
namespace {

Color4B toBytes(Color4F c) {
    // Clamped first, so that a value outside 0 to 1 cannot wrap round in a byte, then rounded: 0.5
    // gives 127.5, hence 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Rect grow(const Rect& r, Vec2 p, bool empty) {
    // The first point starts the rectangle afresh; merging it with an empty one would pull the
    // origin into the bounds.
    if (empty) return Rect(p, Size());
    const float minX = std::min(r.getMinX(), p.x), minY = std::min(r.getMinY(), p.y);
    const float maxX = std::max(r.getMaxX(), p.x), maxY = std::max(r.getMaxY(), p.y);
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

RefPtr<DrawNode> DrawNode::create() { return createWithInit<DrawNode>(); }

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
    for (Vec2 p : {a, b, c}) {
        // Grown before the push, since an empty triangles_ is what marks the first point.
        bounds_ = grow(bounds_, p, triangles_.empty());
        triangles_.push_back({p, color, {}});
    }
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F color) {
    const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawSolidPoly(corners, 4, color);
}

void DrawNode::drawSolidPoly(const Vec2* points, unsigned count, Color4F color) {
    if (!points || count < 3) return;
    const Color4B c = toBytes(color);
    // A fan from the first point: four points give the triangles 0-1-2 and 0-2-3. The outline has
    // to be convex, or at least wholly in view from points[0], to be filled exactly.
    for (unsigned i = 1; i + 1 < count; ++i) addTriangle(points[0], points[i], points[i + 1], c);
}

void DrawNode::drawSolidCircle(Vec2 center, float radius, float angle, unsigned segments, float scaleX,
                               float scaleY, Color4F color) {
    // With fewer than three, drawSolidPoly would draw nothing.
    segments = std::max(segments, 3u);
    std::vector<Vec2> ring(segments);
    const float step = 2 * kPi / float(segments);
    for (unsigned i = 0; i < segments; ++i) {
        const float a = angle + step * float(i);
        ring[i] = {center.x + radius * std::cos(a) * scaleX, center.y + radius * std::sin(a) * scaleY};
    }
    drawSolidPoly(ring.data(), segments, color);
}

void DrawNode::drawSolidCircle(Vec2 center, float radius, float angle, unsigned segments, Color4F color) {
    drawSolidCircle(center, radius, angle, segments, 1, 1, color);
}

void DrawNode::drawDot(Vec2 center, float radius, Color4F color) {
    // Enough segments that the edge looks round at the size it is drawn.
    const unsigned segments = std::clamp(static_cast<unsigned>(radius * 0.75f), 16u, 96u);
    // A radius of 10 gives 16 segments, 40 gives 30, and 200 gives 96.
    drawSolidCircle(center, radius, 0, segments, color);
}

void DrawNode::clear() {
    triangles_.clear();
    bounds_ = Rect();
}

void DrawNode::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (triangles_.empty()) return;
    if (!transformRect(bounds_, nodeToWorld).intersectsRect(renderer.getVisibleRect())) return;
    const uint8_t opacity = getDisplayedOpacity();
    const Color3B tint = getDisplayedColor();
    // A member, so its memory is used again from one draw to the next.
    scratch_.resize(triangles_.size());
    // Channels multiply as fractions of 255 and round down: 200 under a tint of 128 becomes 100.
    for (size_t i = 0; i < triangles_.size(); ++i) {
        const Vertex& v = triangles_[i];
        scratch_[i] = {
            nodeToWorld.apply(v.pos),
            {static_cast<uint8_t>(v.color.r * tint.r / 255), static_cast<uint8_t>(v.color.g * tint.g / 255),
             static_cast<uint8_t>(v.color.b * tint.b / 255), static_cast<uint8_t>(v.color.a * opacity / 255)},
            {}};
    }
    renderer.drawTriangles(nullptr, scratch_.data(), static_cast<int>(scratch_.size()), blend_);
}

}  // namespace bb
