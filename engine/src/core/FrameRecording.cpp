#include "engine/core/FrameRecording.h"

#include <algorithm>

namespace bb {
namespace {
bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.color == b.color && a.uv.x == b.uv.x &&
           a.uv.y == b.uv.y;
}
}  // namespace

void FrameRecording::begin(const Renderer& target, Size designSize) {
    commands_.clear();
    vertices_.clear();
    visibleRect_ = target.getVisibleRect();
    clipping_ = target.supportsClipping();
    designSize_ = designSize;
}

void FrameRecording::add(Kind kind, Texture* texture, const Vertex* vertices, int count, BlendMode blend) {
    Command c{kind};
    c.blend = blend;
    c.texture = texture;
    c.textureSerial = texture ? texture->getSerial() : 0;
    c.first = uint32_t(vertices_.size());
    c.count = uint32_t(count);
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    commands_.push_back(c);
}

void FrameRecording::drawQuad(Texture* texture, const Vertex (&corners)[4], BlendMode blend) {
    add(Kind::Quad, texture, corners, 4, blend);
}

void FrameRecording::drawTriangles(Texture* texture, const Vertex* vertices, int count, BlendMode blend) {
    if (!vertices || count <= 0) return;
    add(Kind::Triangles, texture, vertices, count, blend);
}

void FrameRecording::beginClipping(float alphaThreshold, bool inverted) {
    Command c{Kind::BeginClip};
    c.threshold = alphaThreshold;
    c.inverted = inverted;
    commands_.push_back(c);
}

void FrameRecording::beginClippedContent() { commands_.push_back(Command{Kind::ClippedContent}); }
void FrameRecording::endClipping() { commands_.push_back(Command{Kind::EndClip}); }

bool FrameRecording::sameAs(const FrameRecording& other) const {
    return designSize_.width == other.designSize_.width && designSize_.height == other.designSize_.height &&
           commands_ == other.commands_ &&
           std::equal(vertices_.begin(), vertices_.end(), other.vertices_.begin(), other.vertices_.end(),
                      sameVertex);
}

void FrameRecording::replay(Renderer& target) const {
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Kind::Quad: {
                const Vertex* v = &vertices_[c.first];
                const Vertex corners[4] = {v[0], v[1], v[2], v[3]};
                target.drawQuad(c.texture, corners, c.blend);
                break;
            }
            case Kind::Triangles:
                target.drawTriangles(c.texture, &vertices_[c.first], int(c.count), c.blend);
                break;
            case Kind::BeginClip: target.beginClipping(c.threshold, c.inverted); break;
            case Kind::ClippedContent: target.beginClippedContent(); break;
            case Kind::EndClip: target.endClipping(); break;
        }
    }
}

}  // namespace bb
