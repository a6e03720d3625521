#pragma once

#include <vector>

#include "engine/core/Renderer.h"
#include "engine/scene/Node.h"

namespace bb {

// Filled shapes in the node's own coordinates, kept until clear(). Colours carry their
// own alpha; the node's opacity multiplies it.
class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create();

    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
    void drawSolidCircle(Vec2 center, float radius, float angle, unsigned segments, Color4F color);
    void drawSolidCircle(Vec2 center, float radius, float angle, unsigned segments, float scaleX,
                         float scaleY, Color4F color);
    void drawDot(Vec2 center, float radius, Color4F color);
    // A convex polygon, filled.
    void drawSolidPoly(const Vec2* points, unsigned count, Color4F color);
    void clear();

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);

    std::vector<Vertex> triangles_;  // local coordinates
    std::vector<Vertex> scratch_;    // world coordinates, reused between frames
    Rect bounds_;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace bb
