#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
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
    // The design-space areas (at most `most` rectangles) that can show differently from
    // `before`: the bounds of every draw only one of the two frames makes, matched in drawing
    // order. Outside them both frames draw the same things in the same order, so their pixels
    // agree. Empty when nothing differs; nullopt when the frames cannot be compared (another
    // design size).
    std::optional<std::vector<Rect>> changedAreas(const FrameRecording& before, size_t most) const;
    // Plays the frame onto target. Draws wholly hidden by a later opaque rectangle are left out,
    // and so, with an area, are draws wholly outside it (the target draws only there).
    void replay(Renderer& target, const Rect* area = nullptr) const;
    // Whether one opaque rectangle of the frame covers the whole area (nothing under it shows).
    bool coversWithOpaque(const Rect& area, const Renderer& target) const;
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
        uint64_t hash = 0;              // of everything above but the texture pointer and `first`
    };
    // What the comparison and the cuts work on: one draw, or a whole clip (its mask and content
    // change the screen together), with the design-space bounds of everything it draws.
    struct Unit {
        uint32_t first = 0, count = 0;  // range in commands_
        uint64_t hash = 0;
        Rect bounds;
        bool clip = false;
    };
    // Whole output pixels, [x0, x1) × [y0, y1).
    struct PixelBox {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
        bool holds(const PixelBox& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    };
    static PixelBox reachOf(const Rect& r, const Affine& out);
    bool opaqueBox(const Unit& unit, const Affine& out, PixelBox& box) const;
    void add(Kind kind, Texture* texture, const Vertex* vertices, int count, BlendMode blend);
    void addMarker(Command c);
    bool sameCommand(const Command& a, const FrameRecording& other, const Command& b) const;
    bool sameCommands(uint32_t a, const FrameRecording& other, uint32_t b, uint32_t count) const;
    bool sameUnit(const Unit& a, const FrameRecording& other, const Unit& b) const;
    Rect drawnBounds(uint32_t first, uint32_t count) const;  // of the draws among those commands
    bool clipChanges(const Unit& now, const FrameRecording& before, const Unit& was,
                     std::vector<Rect>& changed) const;
    std::vector<bool> hiddenUnits(const Renderer& target) const;
    void replayUnit(Renderer& target, const Unit& unit) const;

    const Renderer* target_ = nullptr;
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<Unit> units_;
    mutable std::vector<bool> hidden_;  // by unit, found at the first replay of the frame
    mutable bool hiddenKnown_ = false;
    int clipDepth_ = 0;
    Rect visibleRect_;
    Size designSize_;
    bool clipping_ = false;
};

}  // namespace bb
