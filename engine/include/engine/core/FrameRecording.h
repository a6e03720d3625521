#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Renderer.h"

namespace bb {

// A Renderer that keeps a frame's draw calls instead of drawing them, so the frame can be
// compared with the one before and, when something changed, played onto the real renderer
// call for call (the same pixels as drawing directly). The visible rect and clipping support
// are the real renderer's, so nodes decide what to draw exactly as they would there.
class FrameRecording : public Renderer {
public:
    // Starts a new recording for target (which must stay alive until replay).
    void begin(const Renderer& target, Size designSize);
    // The same calls with the same arguments and textures: the same pixels on screen.
    bool sameAs(const FrameRecording& other) const;
    void replay(Renderer& target) const;
    size_t commandCount() const { return commands_.size(); }

    void drawQuad(Texture* texture, const Vertex (&corners)[4], BlendMode blend) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int count, BlendMode blend) override;
    Rect getVisibleRect() const override { return visibleRect_; }
    bool supportsClipping() const override { return clipping_; }
    void beginClipping(float alphaThreshold, bool inverted) override;
    void beginClippedContent() override;
    void endClipping() override;

private:
    enum class Kind : uint8_t { Quad, Triangles, BeginClip, ClippedContent, EndClip };
    struct Command {
        Kind kind;
        BlendMode blend = BlendMode::Alpha;
        bool inverted = false;
        float threshold = 0;
        Texture* texture = nullptr;     // only dereferenced by replay, within the frame it was recorded
        uint64_t textureSerial = 0;     // what comparisons use
        uint32_t first = 0, count = 0;  // range in vertices_
        bool operator==(const Command& o) const {
            return kind == o.kind && blend == o.blend && inverted == o.inverted && threshold == o.threshold &&
                   textureSerial == o.textureSerial && first == o.first && count == o.count;
        }
    };
    void add(Kind kind, Texture* texture, const Vertex* vertices, int count, BlendMode blend);

    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    Rect visibleRect_;
    Size designSize_;
    bool clipping_ = false;
};

}  // namespace bb
