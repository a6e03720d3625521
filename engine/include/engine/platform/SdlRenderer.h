#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "engine/core/Renderer.h"

struct SDL_Renderer;

namespace bb {

// The Renderer on an SDL_Renderer. The design area is letterboxed (show-all) into the
// output; consecutive draws with one texture and blend mode go out as one
// SDL_RenderGeometry call. On the software renderer unrotated quads use
// SDL_RenderCopyF (much cheaper there) and clipping is composed on the CPU, because
// that renderer has no custom blend modes. Transparent borders of pictures are not filled.
class SdlRenderer : public Renderer {
public:
    struct FrameStats {
        int drawCalls = 0;  // SDL draw calls issued
        int quads = 0;      // quads submitted by nodes
        int triangles = 0;  // loose triangles submitted by nodes
        double pixels = 0;  // output pixels covered by what was drawn (after cuts): the fill
    };

    // Draws with renderer, which must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Size designSize) override;
    // Possible only where the output keeps the last frame: a window on the software renderer, or on
    // a software GL rasteriser, which presents by copying the back buffer instead of swapping.
    bool beginFrameIn(Size designSize, std::vector<Rect>& areas) override;
    void beginArea(size_t index, bool covered) override;
    void endFrame() override;
    Affine getOutputTransform() const override;
    Rect quadReach(Texture* texture, const Vertex (&corners)[4], BlendMode blend) const override;
    void drawQuad(Texture* texture, const Vertex (&corners)[4], BlendMode blend) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int count, BlendMode blend) override;
    Rect getVisibleRect() const override;
    bool mustDrawNextFrame() const override;

    bool supportsClipping() const override { return true; }
    void beginClipping(float alphaThreshold, bool inverted) override;
    void beginClippedContent() override;
    void endClipping() override;

    // Output pixels of the letterboxed design area.
    Rect getViewport() const;
    // Output pixel (origin top-left) to design coordinates, through the letterbox.
    Vec2 outputToDesign(Vec2 pixel) const;
    Vec2 designToOutput(Vec2 point) const;
    // fn receives the whole output of the next finished frame, before it is presented.
    void captureNextFrame(std::function<void(const Image& output, const Rect& viewport)> fn);
    // Reads one pixel after every frame so an unthrottled offscreen GL driver keeps in step.
    void setSyncEachFrame(bool sync);
    // On by default: textured quads are cut to the texels that can show (their transparent
    // borders change nothing) and opaque pictures at full opacity are drawn unblended. Off
    // draws every quad as given, the same pixels for more fill.
    void setFillSavings(bool on);
    // On by default, with the savings: a mostly transparent picture is drawn as the parts over
    // its visible tiles (Texture::getVisibleTiles) on the GL renderers. Off cuts quads to the
    // visible bounds only.
    void setTileCuts(bool on);

    const std::string& getDriverName() const;
    bool isSoftware() const;
    const FrameStats& getLastFrameStats() const;
    SDL_Renderer* getSdlRenderer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bb
