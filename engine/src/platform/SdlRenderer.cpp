#include "engine/platform/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/WeakPtr.h"
#include "platform/GlxCopyPresent.h"
#include "platform/SdlPolygonClip.h"
#include "platform/TurnedCopy.h"

namespace bb {
namespace {

// The GPU copy of a texture, tagged with the renderer that made it.
struct SdlTextureHandle : Texture::BackendHandle {
    SdlTextureHandle(SDL_Renderer* r, SDL_Texture* t) : owner(r), texture(t) {
        static uint64_t uploads = 0;
        upload = ++uploads;
    }
    ~SdlTextureHandle() override { SDL_DestroyTexture(texture); }
    SDL_Renderer* owner;
    SDL_Texture* texture;
    uint64_t upload;  // names these pixels for as long as the process runs (an address is reused)
    // Last state set on the SDL texture, to skip redundant calls.
    Color4B mod{255, 255, 255, 255};
    int blend = -1;
    bool nearest = false;
    // The texels as one byte each, made the first time the picture is drawn turned (software).
    std::optional<IndexedPicture> indexed;
    bool indexTried = false;
};

SDL_BlendMode premultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Multiplies the destination by the source's alpha (or by its complement).
SDL_BlendMode maskBlend(bool inverted) {
    const SDL_BlendFactor f = inverted ? SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA : SDL_BLENDFACTOR_SRC_ALPHA;
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, f, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                      f, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Premultiplied: return premultipliedBlend();
        case BlendMode::None: return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

bool near(float a, float b) { return std::fabs(a - b) < 0.01f; }

// Corners in drawQuad order: bottom-left, bottom-right, top-left, top-right.
bool isAxisAligned(const SDL_Vertex (&v)[4]) {
    return near(v[0].position.y, v[1].position.y) && near(v[2].position.y, v[3].position.y) &&
           near(v[0].position.x, v[2].position.x) && near(v[1].position.x, v[3].position.x) &&
           near(v[0].tex_coord.x, v[2].tex_coord.x) && near(v[1].tex_coord.x, v[3].tex_coord.x) &&
           near(v[0].tex_coord.y, v[1].tex_coord.y) && near(v[2].tex_coord.y, v[3].tex_coord.y);
}

// Corners in drawQuad order, the fourth where the other three put it, on the output and in the
// picture: a rectangle turned, scaled and moved.
bool isParallelogram(const SDL_Vertex (&v)[4]) {
    auto fourth = [&](auto get) { return get(v[1]) + get(v[2]) - get(v[0]); };
    constexpr float kTexelTolerance = 1e-4f;
    return std::fabs(fourth([](const SDL_Vertex& p) { return p.position.x; }) - v[3].position.x) < 0.05f &&
           std::fabs(fourth([](const SDL_Vertex& p) { return p.position.y; }) - v[3].position.y) < 0.05f &&
           std::fabs(fourth([](const SDL_Vertex& p) { return p.tex_coord.x; }) - v[3].tex_coord.x) <
               kTexelTolerance &&
           std::fabs(fourth([](const SDL_Vertex& p) { return p.tex_coord.y; }) - v[3].tex_coord.y) <
               kTexelTolerance;
}

bool sameColor(const SDL_Vertex* v, int n) {
    for (int i = 1; i < n; ++i)
        if (std::memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0) return false;
    return true;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
    return out;
}

struct Bounds {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    void add(const SDL_FPoint& p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    bool empty() const { return maxX < minX; }
    SDL_Rect toRect() const {
        if (empty()) return SDL_Rect{0, 0, 0, 0};
        const int x0 = int(std::floor(minX)), y0 = int(std::floor(minY));
        return SDL_Rect{x0, y0, int(std::ceil(maxX)) - x0, int(std::ceil(maxY)) - y0};
    }
};

// --- fill savings (design-space corners, before conversion) ---------------------------

bool opaqueColours(const Vertex* v, int count) {
    for (int i = 0; i < count; ++i)
        if (v[i].color.a != 255) return false;
    return true;
}

// With alpha or additive blending, vertices of alpha 0 leave the destination as it was.
bool changesNothing(const Vertex* v, int count, BlendMode blend) {
    if (blend != BlendMode::Alpha && blend != BlendMode::Additive) return false;
    for (int i = 0; i < count; ++i)
        if (v[i].color.a != 0) return false;
    return true;
}

// Alpha blending an opaque picture at full opacity replaces the destination: drawing it
// unblended gives the same pixels for less work.
BlendMode unblendedIfOpaque(const Texture* t, BlendMode blend, const Vertex* v, int count) {
    const bool opaque = t && t->isOpaque() && opaqueColours(v, count);
    return blend == BlendMode::Alpha && opaque ? BlendMode::None : blend;
}

enum class Trim { Whole, Part, Nothing };

// Texture coordinates spanning an axis-aligned rectangle over a parallelogram, in one colour:
// the shape every sprite, frame and nine-slice patch draws.
bool isTrimmable(const Vertex (&q)[4]) {
    if (q[2].uv.x != q[0].uv.x || q[3].uv.x != q[1].uv.x || q[1].uv.y != q[0].uv.y || q[3].uv.y != q[2].uv.y)
        return false;
    if (q[0].uv.x == q[1].uv.x || q[0].uv.y == q[2].uv.y) return false;
    if (!(q[1].color == q[0].color && q[2].color == q[0].color && q[3].color == q[0].color)) return false;
    const Vec2 far = q[1].pos + q[2].pos - q[0].pos;
    const float tolerance = 1e-4f * (1 + std::fabs(far.x) + std::fabs(far.y));
    return far.fuzzyEquals(q[3].pos, tolerance);
}

// The fraction range [from, to] of an edge whose coordinate runs a..b that reaches texels
// lo..hi (infinite for no cut on that side).
std::pair<float, float> keptRange(float a, float b, float lo, float hi) {
    float from = (lo - a) / (b - a), to = (hi - a) / (b - a);
    if (from > to) std::swap(from, to);
    return {std::max(0.0f, from), std::min(1.0f, to)};
}

Vec2 lerp(Vec2 a, Vec2 b, float t) { return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t)}; }

// The point of a trimmable quad at fraction s along its first edge and r along its second.
Vertex pointOn(const Vertex (&q)[4], float s, float r) {
    Vertex v = q[0];
    v.pos = lerp(lerp(q[0].pos, q[1].pos, s), lerp(q[2].pos, q[3].pos, s), r);
    v.uv = {std::lerp(q[0].uv.x, q[1].uv.x, s), std::lerp(q[0].uv.y, q[2].uv.y, r)};
    return v;
}

// Cuts a quad down to the texels that can show. With alpha or additive blending a texel of
// alpha 0 leaves the destination as it was, and linear filtering reaches one texel beyond
// the visible ones, so the quad keeps the picture's visible bounds plus one texel.
Trim trimToVisible(const Texture& t, Vertex (&q)[4]) {
    const Rect& b = t.getVisibleBounds();
    if (b.size.width <= 0 || b.size.height <= 0) return Trim::Nothing;
    if (!isTrimmable(q)) return Trim::Whole;
    const float w = float(t.getPixelsWide()), h = float(t.getPixelsHigh());
    // A side where the visible part touches the picture's edge is never cut: clamped or
    // out-of-range coordinates still sample it.
    const float lowest = -std::numeric_limits<float>::infinity(), highest = -lowest;
    const float u0 = b.getMinX() >= 1 ? (b.getMinX() - 1) / w : lowest;
    const float u1 = b.getMaxX() + 1 <= w ? (b.getMaxX() + 1) / w : highest;
    const float v0 = b.getMinY() >= 1 ? (b.getMinY() - 1) / h : lowest;
    const float v1 = b.getMaxY() + 1 <= h ? (b.getMaxY() + 1) / h : highest;
    const auto [s0, s1] = keptRange(q[0].uv.x, q[1].uv.x, u0, u1);
    const auto [r0, r1] = keptRange(q[0].uv.y, q[2].uv.y, v0, v1);
    if (s0 >= s1 || r0 >= r1) return Trim::Nothing;
    if (s0 <= 0 && s1 >= 1 && r0 <= 0 && r1 >= 1) return Trim::Whole;
    const Vertex in[4] = {q[0], q[1], q[2], q[3]};
    q[0] = pointOn(in, s0, r0);
    q[1] = pointOn(in, s1, r0);
    q[2] = pointOn(in, s0, r1);
    q[3] = pointOn(in, s1, r1);
    return Trim::Part;
}

using Piece = std::array<Vertex, 4>;

// Whether every point at one fraction along either edge keeps one coordinate exactly (an
// upright quad, or one turned a quarter): pieces can then meet part-way along a side, and a
// side cut into pieces stays the same straight line.
bool keepsLinesExact(const Vertex (&q)[4]) {
    const Vec2 a = q[0].pos, b = q[1].pos, c = q[2].pos, d = q[3].pos;
    return (a.y == b.y && c.y == d.y && a.x == c.x && b.x == d.x) ||
           (a.x == b.x && c.x == d.x && a.y == c.y && b.y == d.y);
}

// Whether each side of area runs where filtering reads only transparent texels, so that where
// exactly its pixels fall changes nothing.
bool sidesInMargins(const Rect& visible, const VisibleTiles::Box& area) {
    const float slack = 1e-3f;  // texel coordinates went through texture coordinates
    return area.x0 <= visible.getMinX() - 1 + slack && area.x1 >= visible.getMaxX() + 1 - slack &&
           area.y0 <= visible.getMinY() - 1 + slack && area.y1 >= visible.getMaxY() + 1 - slack;
}

// Splits a trimmable quad into the parts over its picture's marked tiles (see VisibleTiles):
// the same pixels under alpha or additive blending. Shared corners of pieces are computed from
// the same fractions, so neighbours meet without gaps or overlap. A turned quad is cut only
// when its sides lie in transparent margins (a side cut into pieces rasterises a hair off the
// whole one), and into single tiles, which meet their neighbours corner to corner. False: draw
// it whole.
bool cutToTiles(const Texture& t, const Vertex (&q)[4], std::vector<VisibleTiles::Box>& boxes,
                std::vector<Piece>& pieces) {
    pieces.clear();
    const float w = float(t.getPixelsWide()), h = float(t.getPixelsHigh());
    const bool uUp = q[0].uv.x <= q[1].uv.x, vUp = q[0].uv.y <= q[2].uv.y;
    const VisibleTiles::Box area{std::min(q[0].uv.x, q[1].uv.x) * w, std::min(q[0].uv.y, q[2].uv.y) * h,
                                 std::max(q[0].uv.x, q[1].uv.x) * w, std::max(q[0].uv.y, q[2].uv.y) * h};
    const bool exact = keepsLinesExact(q);
    if (!exact && !sidesInMargins(t.getVisibleBounds(), area)) return false;
    if (!t.getVisibleTiles().cover(area, exact, boxes)) return false;
    // The fraction along an edge at a texel coordinate; area's own sides map to its ends exactly.
    const auto fraction = [](float texel, float lo, float hi, bool up, float size, float a, float b) {
        if (texel == lo) return up ? 0.0f : 1.0f;
        if (texel == hi) return up ? 1.0f : 0.0f;
        return (texel / size - a) / (b - a);
    };
    for (const VisibleTiles::Box& box : boxes) {
        const float s0 = fraction(box.x0, area.x0, area.x1, uUp, w, q[0].uv.x, q[1].uv.x);
        const float s1 = fraction(box.x1, area.x0, area.x1, uUp, w, q[0].uv.x, q[1].uv.x);
        const float r0 = fraction(box.y0, area.y0, area.y1, vUp, h, q[0].uv.y, q[2].uv.y);
        const float r1 = fraction(box.y1, area.y0, area.y1, vUp, h, q[0].uv.y, q[2].uv.y);
        pieces.push_back({pointOn(q, s0, r0), pointOn(q, s1, r0), pointOn(q, s0, r1), pointOn(q, s1, r1)});
    }
    return true;
}

// One clip in progress: the mask and content layers and where drawing returns to.
struct ClipLayer {
    SDL_Texture* mask = nullptr;
    SDL_Texture* content = nullptr;
    SDL_Texture* previousTarget = nullptr;
    float threshold = 1;
    bool inverted = false;
    bool inMask = true;
    bool discard = false;  // the mask covers nothing and only its inside shows
    Bounds maskBounds;
    SDL_Rect contentClip{0, 0, 0, 0};
};

}  // namespace

// A scaled copy drawn whole into a picture of its own (software windows, see copyScaled).
struct Stretched {
    uint64_t upload = 0;
    SDL_Rect src{};
    int w = 0, h = 0, flip = 0;
    bool nearest = false;
    SDL_Texture* picture = nullptr;
    uint64_t lastUsed = 0;
};

struct SdlRenderer::Impl {
    SDL_Renderer* r;
    std::string name;
    bool software = false;
    bool customBlend = false;
    bool syncEachFrame = false;
    bool fillSavings = true;
    bool tileCuts = true;

    // Letterbox mapping of the current frame.
    int outW = 0, outH = 0;
    float scale = 1, offX = 0, offY = 0;
    Size design{640, 1136};
    SDL_Rect viewport{0, 0, 0, 0};
    // What this frame draws: the viewport, or the part of it a partial frame redraws.
    SDL_Rect frameArea{0, 0, 0, 0};

    // Outputs that keep the last frame: a GL back buffer presented by copy (see GlxCopyPresent), or
    // a software renderer's window surface, which the window system copies from.
    std::unique_ptr<GlxCopyPresent> copyPresent;
    SDL_Window* surfaceWindow = nullptr;
    bool lastFrameKept = false;  // the back buffer holds the last frame presented
    bool redrawAfterSwap = false;
    int presentedW = 0, presentedH = 0;
    bool presentWhole = true;  // false for a partial frame: only `parts` changed
    std::vector<SDL_Rect> parts;

    // The pending batch.
    Texture* batchTexture = nullptr;
    SdlTextureHandle* batchHandle = nullptr;
    BlendMode batchBlend = BlendMode::Alpha;
    bool batchNearest = false;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_Vertex> scratch;  // converted loose triangles
    std::vector<VisibleTiles::Box> tileBoxes;
    std::vector<Piece> pieces;  // a quad cut to its picture's visible tiles

    // Lookup cache for runs of draws with one texture.
    Texture* lastTexture = nullptr;
    SdlTextureHandle* lastHandle = nullptr;

    std::vector<WeakPtr<Texture>> uploaded;
    std::vector<ClipLayer> clips;
    std::vector<SDL_Texture*> freeTargets;
    int targetW = 0, targetH = 0;
    SDL_Texture* composeTexture = nullptr;  // CPU-composed clip results (software)
    SDL_Texture* turnLayer = nullptr;       // large turned pictures (software, see turnQuad)
    // The layer in the output's channel order (a window's surface is usually ARGB), so blending it
    // needs no reordering.
    Uint32 turnLayerFormat = SDL_PIXELFORMAT_RGBA32;
    TexelLookup turnLookup{};
    std::vector<Stretched> stretched;
    uint64_t framesDrawn = 0;
    std::vector<uint8_t> composeBuffer, maskBuffer;

    std::vector<std::function<void(const Image&, const Rect&)>> captures;
    FrameStats stats, lastStats;

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    explicit Impl(SDL_Renderer* renderer) : r(renderer) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(r, &info) == 0 && info.name) name = info.name;
        software = name == "software";
        customBlend = !software;
        if (name == "opengl") copyPresent = GlxCopyPresent::forWindow(SDL_RenderGetWindow(r));
        if (software) surfaceWindow = SDL_RenderGetWindow(r);  // null on a memory surface
        if (surfaceWindow) {
            const Uint32 output = SDL_GetWindowPixelFormat(surfaceWindow);
            if (output == SDL_PIXELFORMAT_ARGB8888 || output == SDL_PIXELFORMAT_RGB888)
                turnLayerFormat = SDL_PIXELFORMAT_ARGB8888;
        }
        updateMapping(design);
    }

    ~Impl() {
        for (auto& weak : uploaded)
            if (Texture* t = weak.get(); t && ownsHandle(t)) t->setBackendHandle(nullptr);
        for (SDL_Texture* t : freeTargets) SDL_DestroyTexture(t);
        for (ClipLayer& c : clips) {
            SDL_DestroyTexture(c.mask);
            SDL_DestroyTexture(c.content);
        }
        if (composeTexture) SDL_DestroyTexture(composeTexture);
        for (Stretched& p : stretched) SDL_DestroyTexture(p.picture);
        if (turnLayer) SDL_DestroyTexture(turnLayer);
    }

    bool ownsHandle(Texture* t) const {
        auto* h = dynamic_cast<SdlTextureHandle*>(t->getBackendHandle());
        return h && h->owner == r;
    }

    void updateMapping(Size designSize) {
        design = designSize;
        if (SDL_GetRendererOutputSize(r, &outW, &outH) != 0 || outW <= 0 || outH <= 0) outW = outH = 1;
        const float dw = std::max(1.0f, design.width), dh = std::max(1.0f, design.height);
        scale = std::min(float(outW) / dw, float(outH) / dh);
        offX = (float(outW) - dw * scale) * 0.5f;
        offY = (float(outH) - dh * scale) * 0.5f;
        viewport = SDL_Rect{int(std::lround(offX)), int(std::lround(offY)), int(std::lround(dw * scale)),
                            int(std::lround(dh * scale))};
    }

    SDL_FPoint toOutput(Vec2 p) const { return {offX + p.x * scale, offY + (design.height - p.y) * scale}; }

    SDL_Vertex convert(const Vertex& v) const {
        return SDL_Vertex{
            toOutput(v.pos), SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}};
    }

    // The software renderer copies unrotated quads texel for texel only at one output pixel
    // per texel; a cut quad elsewhere could round its edges differently.
    bool copiesTexelForTexel(const Texture& t, const Vertex (&q)[4]) const {
        const float texW = std::fabs(q[1].uv.x - q[0].uv.x) * float(t.getPixelsWide());
        const float texH = std::fabs(q[2].uv.y - q[0].uv.y) * float(t.getPixelsHigh());
        return near(q[0].pos.y, q[1].pos.y) && near(q[0].pos.x, q[2].pos.x) &&
               near(std::fabs(q[1].pos.x - q[0].pos.x) * scale, texW) &&
               near(std::fabs(q[2].pos.y - q[0].pos.y) * scale, texH);
    }

    // What of a textured quad needs drawing, and how; false when nothing of it shows. When
    // pieces is left filled, they are drawn instead of the quad.
    bool saveFill(Texture* t, Vertex (&q)[4], BlendMode& blend) {
        pieces.clear();
        if (!fillSavings || !t || solidMask()) return true;
        if (blend == BlendMode::Alpha || blend == BlendMode::Additive) {
            if (t->getVisibleBounds().size.width <= 0) return false;
            const bool mayCut = !software || copiesTexelForTexel(*t, q);
            const Trim trim = mayCut ? trimToVisible(*t, q) : Trim::Whole;
            if (trim == Trim::Nothing) return false;
            // The software renderer copies each piece apart: more calls, not less work.
            if (tileCuts && !software && isTrimmable(q) && cutToTiles(*t, q, tileBoxes, pieces) &&
                pieces.empty())
                return false;
        }
        blend = unblendedIfOpaque(t, blend, q, 4);
        return true;
    }

    // --- textures -------------------------------------------------------------

    SdlTextureHandle* handleFor(Texture* t) {
        if (!t) return nullptr;
        if (t == lastTexture && lastHandle) return lastHandle;
        auto* h = dynamic_cast<SdlTextureHandle*>(t->getBackendHandle());
        if (!h || h->owner != r) h = upload(t);
        lastTexture = t;
        lastHandle = h;
        return h;
    }

    SdlTextureHandle* upload(Texture* t) {
        const Image* pixels = t->getPixels();
        if (!pixels) return nullptr;
        // Streaming on the software renderer: the same pixels, and a large turned picture reads them
        // (turnQuad).
        SDL_Texture* st = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32,
                                            software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                            pixels->width(), pixels->height());
        if (!st) {
            logWarn("cannot create a %dx%d texture: %s", pixels->width(), pixels->height(), SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(st, nullptr, pixels->data(), pixels->width() * 4);
        SDL_SetTextureScaleMode(st, SDL_ScaleModeLinear);
        auto handle = std::make_unique<SdlTextureHandle>(r, st);
        SdlTextureHandle* raw = handle.get();
        t->setBackendHandle(std::move(handle));
        t->releasePixelsIfReloadable();
        rememberUpload(t);
        return raw;
    }

    void rememberUpload(Texture* t) {
        if (uploaded.size() >= 64 && uploaded.size() == uploaded.capacity())
            std::erase_if(uploaded, [](const WeakPtr<Texture>& w) { return w.expired(); });
        uploaded.emplace_back(t);
    }

    void setTextureState(SdlTextureHandle* h, SDL_BlendMode blend, Color4B mod) {
        if (h->blend != int(blend)) {
            if (SDL_SetTextureBlendMode(h->texture, blend) != 0)
                SDL_SetTextureBlendMode(h->texture, SDL_BLENDMODE_BLEND);
            h->blend = int(blend);
        }
        if (!(h->mod == mod)) {
            SDL_SetTextureColorMod(h->texture, mod.r, mod.g, mod.b);
            SDL_SetTextureAlphaMod(h->texture, mod.a);
            h->mod = mod;
        }
    }

    void setDrawBlend(BlendMode mode) {
        if (SDL_SetRenderDrawBlendMode(r, toSdl(mode)) != 0)
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }

    // --- batching ---------------------------------------------------------------

    void flush() {
        if (indices.empty()) return;
        if (batchHandle) {
            setTextureState(batchHandle, toSdl(batchBlend), {255, 255, 255, 255});
            setSampling(batchHandle, batchNearest);
        } else
            setDrawBlend(batchBlend);
        if (software && batchHandle) splitWideTriangles(batchHandle->texture);
        SDL_RenderGeometry(r, batchHandle ? batchHandle->texture : nullptr, vertices.data(),
                           int(vertices.size()), indices.data(), int(indices.size()));
        ++stats.drawCalls;
        vertices.clear();
        indices.clear();
    }

    // SDL's software triangle filler blends, tints and fades pixel by pixel through a generic
    // path, and even its plain texel copy divides twice a pixel: a large turned picture (the
    // title's and the gacha's rays, most of the screen) took 10-20 ms a frame. Such a picture is
    // copied turned by our own stepping copy onto a transparent layer, and the layer is blended
    // with the tint and fade by the fast blitter. The layer is drawn without the frame's clip, so
    // a frame drawn in parts shows the same pixels.
    bool turnQuad(SdlTextureHandle* h, const SDL_Vertex (&v)[4], BlendMode blend) {
        constexpr double kLeastPixels = 128 * 128;  // below, the layer costs more than it saves
        if (blend != BlendMode::Alpha && blend != BlendMode::Additive) return false;
        if (!clips.empty()) return false;  // a mask or a clip's content: drawn as it is
        if (!isParallelogram(v)) return false;
        Bounds b;
        for (const SDL_Vertex& p : v) b.add(p.position);
        const SDL_Rect box = intersect(b.toRect(), SDL_Rect{0, 0, outW, outH});
        if (double(box.w) * double(box.h) < kLeastPixels) return false;
        if (!ensureTurnLayer()) return false;
        flush();
        // A streaming texture's lock on the software renderer hands out the texture's own pixels
        // (uploads are streaming there for this), so they can be read as well as written.
        PixelPlane from, to;
        Uint32 texelFormat = 0;
        SDL_QueryTexture(h->texture, &texelFormat, nullptr, nullptr, nullptr);
        if (SDL_BYTESPERPIXEL(texelFormat) != 4 || !lockPlane(h->texture, from)) return false;
        if (!lockPlane(turnLayer, to)) {
            SDL_UnlockTexture(h->texture);
            return false;
        }
        TurnedPlacement placement{};
        for (int i = 0; i < 3; ++i) {
            placement.atX[i] = v[i].position.x;
            placement.atY[i] = v[i].position.y;
            placement.texelX[i] = double(v[i].tex_coord.x) * from.width;
            placement.texelY[i] = double(v[i].tex_coord.y) * from.height;
        }
        // The tint and fade go into the layer's pixels: the blitter then blends them unmodulated,
        // through its fast path when the layer has the output's channel order.
        const SDL_Color c = v[0].color;
        const uint8_t scale[4] = {c.r, c.g, c.b, c.a};
        int texelShift[4], layerShift[4];
        channelShifts(texelFormat, texelShift);
        channelShifts(turnLayerFormat, layerShift);
        const bool asItIs = std::equal(texelShift, texelShift + 4, layerShift) &&
                            std::all_of(scale, scale + 4, [](uint8_t f) { return f == 255; });
        if (!asItIs) turnLookup = TexelLookup::channels(texelShift, layerShift, scale);
        if (!h->indexTried) {
            h->indexed = IndexedPicture::of(from);
            h->indexTried = true;
        }
        const TexelLookup* lookup = asItIs ? nullptr : &turnLookup;
        if (h->indexed)
            copyTurned(*h->indexed, placement, to, box.x, box.y, box.w, box.h, lookup);
        else
            copyTurned(from, placement, to, box.x, box.y, box.w, box.h, lookup);
        SDL_UnlockTexture(turnLayer);
        SDL_UnlockTexture(h->texture);
        SDL_SetTextureBlendMode(turnLayer, toSdl(blend));
        SDL_SetTextureColorMod(turnLayer, 255, 255, 255);
        SDL_SetTextureAlphaMod(turnLayer, 255);
        SDL_RenderCopy(r, turnLayer, &box, &box);
        ++stats.drawCalls;
        return true;
    }

    static bool lockPlane(SDL_Texture* texture, PixelPlane& plane) {
        void* pixels = nullptr;
        if (SDL_QueryTexture(texture, nullptr, nullptr, &plane.width, &plane.height) != 0 ||
            SDL_LockTexture(texture, nullptr, &pixels, &plane.pitch) != 0)
            return false;
        plane.pixels = static_cast<uint32_t*>(pixels);
        return true;
    }

    bool ensureTurnLayer() {
        int w = 0, h = 0;
        if (turnLayer) SDL_QueryTexture(turnLayer, nullptr, nullptr, &w, &h);
        if (turnLayer && w == outW && h == outH) return true;
        if (turnLayer) SDL_DestroyTexture(turnLayer);
        turnLayer = SDL_CreateTexture(r, turnLayerFormat, SDL_TEXTUREACCESS_STREAMING, outW, outH);
        return turnLayer != nullptr;
    }

    // Where red, green, blue and alpha sit in a 32-bit pixel of the format, as bit shifts.
    static void channelShifts(Uint32 format, int (&shifts)[4]) {
        int bpp = 0;
        Uint32 masks[4] = {};
        SDL_PixelFormatEnumToMasks(format, &bpp, &masks[0], &masks[1], &masks[2], &masks[3]);
        for (int i = 0; i < 4; ++i) {
            shifts[i] = 0;
            while (masks[i] && !(masks[i] >> shifts[i] & 1)) ++shifts[i];
        }
    }

    // SDL 2.26's software triangle filler multiplies a texel coordinate by four times a
    // triangle's cross product in an int: past that range (a 900-texel picture turned at full
    // size) it samples the wrong texels, and outside the picture. Such a batch is drawn as
    // smaller triangles, every one split in four at its edges' midpoints as often as the largest
    // needs, so edges the triangles share still meet.
    void splitWideTriangles(SDL_Texture* texture) {
        constexpr double kLimit = double(1 << 30);  // half the range: SDL rounds its coordinates
        constexpr int kMostSplits = 6;
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        int splits = 0;
        for (size_t t = 0; t + 2 < indices.size() && splits < kMostSplits; t += 3) {
            const SDL_Vertex &a = vertices[size_t(indices[t])], &b = vertices[size_t(indices[t + 1])],
                             &c = vertices[size_t(indices[t + 2])];
            double reach = 0;  // the largest texel coordinate: one a split piece may end on
            for (const SDL_Vertex* v : {&a, &b, &c})
                reach = std::max(
                    {reach, std::fabs(double(v->tex_coord.x) * tw), std::fabs(double(v->tex_coord.y) * th)});
            const double cross =
                std::fabs(double(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                          double(b.position.y - a.position.y) * (c.position.x - a.position.x));
            for (double product = (reach + 1) * 4 * cross / std::pow(4.0, splits);
                 product >= kLimit && splits < kMostSplits; product /= 4)
                ++splits;
        }
        if (splits == 0) return;
        std::vector<SDL_Vertex> pieces;
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
            splitInFour(vertices[size_t(indices[t])], vertices[size_t(indices[t + 1])],
                        vertices[size_t(indices[t + 2])], splits, pieces);
        vertices = std::move(pieces);
        indices.resize(vertices.size());
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = int(i);
    }

    // The four triangles between a triangle's corners and its edges' midpoints, all turning the
    // same way as it does, `times` deep.
    static void splitInFour(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int times,
                            std::vector<SDL_Vertex>& out) {
        if (times == 0) {
            out.insert(out.end(), {a, b, c});
            return;
        }
        // Symmetric in its arguments, so both triangles of a shared edge get the same point.
        auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
            auto half = [](Uint8 x, Uint8 y) { return Uint8((int(x) + int(y) + 1) / 2); };
            return SDL_Vertex{
                {(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f},
                {half(p.color.r, q.color.r), half(p.color.g, q.color.g), half(p.color.b, q.color.b),
                 half(p.color.a, q.color.a)},
                {(p.tex_coord.x + q.tex_coord.x) * 0.5f, (p.tex_coord.y + q.tex_coord.y) * 0.5f}};
        };
        const SDL_Vertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        splitInFour(a, ab, ca, times - 1, out);
        splitInFour(ab, b, bc, times - 1, out);
        splitInFour(ca, bc, c, times - 1, out);
        splitInFour(ab, bc, ca, times - 1, out);
    }

    void startBatch(Texture* t, SdlTextureHandle* h, BlendMode blend, bool nearest = false) {
        if (!indices.empty() && t == batchTexture && blend == batchBlend && nearest == batchNearest) return;
        flush();
        batchTexture = t;
        batchHandle = h;
        batchBlend = blend;
        batchNearest = nearest;
    }

    // Sampling applies to the texture at once, also to its draws still queued: those go first.
    void setSampling(SdlTextureHandle* h, bool nearest) {
        if (h->nearest == nearest) return;
        SDL_RenderFlush(r);
        SDL_SetTextureScaleMode(h->texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        h->nearest = nearest;
    }

    // A quad that puts every texel on one output pixel, texel centres on pixel centres, looks the
    // same sampled the nearest way as filtered, for a fraction of a software rasteriser's work.
    static bool texelForPixel(const Texture& t, const SDL_Vertex (&v)[4]) {
        auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
        if (!same(v[0].position.y, v[1].position.y) || !same(v[2].position.y, v[3].position.y) ||
            !same(v[0].position.x, v[2].position.x) || !same(v[1].position.x, v[3].position.x) ||
            !same(v[0].tex_coord.x, v[2].tex_coord.x) || !same(v[1].tex_coord.x, v[3].tex_coord.x) ||
            !same(v[0].tex_coord.y, v[1].tex_coord.y) || !same(v[2].tex_coord.y, v[3].tex_coord.y))
            return false;
        auto aligned = [&same](float pos0, float pos1, float tex0, float tex1, int texels) {
            const float along = pos1 - pos0, across = (tex1 - tex0) * float(texels);
            if (along == 0 || !same(std::fabs(along), std::fabs(across))) return false;
            const float offset = tex0 * float(texels) - (along * across > 0 ? pos0 : -pos0);
            return same(offset, std::round(offset));
        };
        return aligned(v[0].position.x, v[1].position.x, v[0].tex_coord.x, v[1].tex_coord.x,
                       t.getPixelsWide()) &&
               aligned(v[0].position.y, v[2].position.y, v[0].tex_coord.y, v[2].tex_coord.y,
                       t.getPixelsHigh());
    }

    static double area(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c) {
        return std::fabs(double(b.x - a.x) * double(c.y - a.y) - double(c.x - a.x) * double(b.y - a.y)) / 2;
    }

    // The share of a shape's box inside the frame area: what a partial frame fills of it.
    double shareInFrame(const SDL_Vertex* v, int count) const {
        Bounds b;
        for (int i = 0; i < count; ++i) b.add(v[i].position);
        const double boxArea = double(b.maxX - b.minX) * double(b.maxY - b.minY);
        if (boxArea <= 0) return 1;
        const double w =
            std::min<double>(b.maxX, frameArea.x + frameArea.w) - std::max<double>(b.minX, frameArea.x);
        const double h =
            std::min<double>(b.maxY, frameArea.y + frameArea.h) - std::max<double>(b.minY, frameArea.y);
        return w <= 0 || h <= 0 ? 0 : std::min(1.0, w * h / boxArea);
    }

    double pixelsInFrame(const SDL_FRect& d) const {
        const double w =
            std::min<double>(d.x + d.w, frameArea.x + frameArea.w) - std::max<double>(d.x, frameArea.x);
        const double h =
            std::min<double>(d.y + d.h, frameArea.y + frameArea.h) - std::max<double>(d.y, frameArea.y);
        return w <= 0 || h <= 0 ? 0 : w * h;
    }

    void appendQuad(Texture* t, SdlTextureHandle* h, const SDL_Vertex (&v)[4], BlendMode blend) {
        stats.pixels += 2 * area(v[0].position, v[1].position, v[2].position) * shareInFrame(v, 4);
        startBatch(t, h, blend, h && texelForPixel(*t, v));
        const int base = int(vertices.size());
        vertices.insert(vertices.end(), v, v + 4);
        for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(base + i);
    }

    void appendTriangles(Texture* t, SdlTextureHandle* h, const SDL_Vertex* v, int count, BlendMode blend) {
        for (int i = 0; i + 2 < count; i += 3)
            stats.pixels +=
                area(v[i].position, v[i + 1].position, v[i + 2].position) * shareInFrame(v + i, 3);
        startBatch(t, h, blend);
        const int base = int(vertices.size());
        vertices.insert(vertices.end(), v, v + count);
        for (int i = 0; i < count; ++i) indices.push_back(base + i);
    }

    // The software renderer crawls on very large geometry (and can mis-sample or drop it):
    // such quads are clipped to the output first.
    bool needsGeometryClip(const SDL_Vertex* v, int count) const {
        if (!software) return false;
        const float margin = 512;
        for (int i = 0; i < count; ++i) {
            const SDL_FPoint p = v[i].position;
            if (p.x < -margin || p.y < -margin || p.x > outW + margin || p.y > outH + margin) return true;
        }
        return false;
    }

    void appendQuadClippedIfHuge(Texture* t, SdlTextureHandle* h, const SDL_Vertex (&v)[4], BlendMode blend) {
        if (!needsGeometryClip(v, 4)) {
            appendQuad(t, h, v, blend);
            return;
        }
        const SDL_Vertex a[3] = {v[0], v[1], v[2]}, b[3] = {v[2], v[1], v[3]};
        appendClipped(t, h, a, blend);
        appendClipped(t, h, b, blend);
    }

    void appendClipped(Texture* t, SdlTextureHandle* h, const SDL_Vertex* tri, BlendMode blend) {
        std::vector<SDL_Vertex> poly = clipPolygonToRect(tri, 3, float(outW), float(outH));
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            const SDL_Vertex fan[3] = {poly[0], poly[i], poly[i + 1]};
            appendTriangles(t, h, fan, 3, blend);
        }
    }

    // --- the software renderer's fast path ----------------------------------------

    void copyQuad(SdlTextureHandle* h, const SDL_Vertex (&v)[4], BlendMode blend) {
        flush();
        SDL_FRect dst{std::min(v[0].position.x, v[1].position.x), std::min(v[0].position.y, v[2].position.y),
                      0, 0};
        dst.w = std::fabs(v[1].position.x - v[0].position.x);
        dst.h = std::fabs(v[2].position.y - v[0].position.y);
        const SDL_Color c = v[0].color;
        if (!h) {
            toWholePixels(dst);
            setDrawBlend(blend);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(r, &dst);
            stats.pixels += pixelsInFrame(dst);
            ++stats.drawCalls;
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(h->texture, nullptr, nullptr, &tw, &th);
        const float u0 = std::min(v[0].tex_coord.x, v[1].tex_coord.x),
                    u1 = std::max(v[0].tex_coord.x, v[1].tex_coord.x);
        const float t0 = std::min(v[0].tex_coord.y, v[2].tex_coord.y),
                    t1 = std::max(v[0].tex_coord.y, v[2].tex_coord.y);
        const bool flipH = (v[1].position.x - v[0].position.x) * (v[1].tex_coord.x - v[0].tex_coord.x) < 0;
        const bool flipV = (v[2].position.y - v[0].position.y) * (v[2].tex_coord.y - v[0].tex_coord.y) < 0;
        float su0 = u0 * tw, su1 = u1 * tw, sv0 = t0 * th, sv1 = t1 * th;
        clipCopy(dst, su0, su1, sv0, sv1, flipH, flipV);
        toWholePixels(dst);
        if (dst.w <= 0 || dst.h <= 0) return;
        stats.pixels += pixelsInFrame(dst);
        const SDL_Rect src{int(std::lround(su0)), int(std::lround(sv0)),
                           std::max(1, int(std::lround(su1 - su0))),
                           std::max(1, int(std::lround(sv1 - sv0)))};
        const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        ++stats.drawCalls;
        if (surfaceWindow && (src.w != int(dst.w) || src.h != int(dst.h)) &&
            copyScaled(h, src, dst, flip, toSdl(blend), {c.r, c.g, c.b, c.a}))
            return;
        setTextureState(h, toSdl(blend), {c.r, c.g, c.b, c.a});
        SDL_RenderCopyExF(r, h->texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    }

    // Rounds each edge to the nearest pixel boundary. SDL would cut the corner and the size to
    // whole pixels apart, leaving a pixel's gap between copies that meet (a nine-slice plate's
    // pieces) and letting what is behind show through.
    static void toWholePixels(SDL_FRect& d) {
        const float x0 = std::floor(d.x + 0.5f), y0 = std::floor(d.y + 0.5f);
        d.w = std::floor(d.x + d.w + 0.5f) - x0;
        d.h = std::floor(d.y + d.h + 0.5f) - y0;
        d.x = x0;
        d.y = y0;
    }

    // SDL scales a copy cut by the clip rectangle from a source rectangle cut to match and
    // rounded, so the cut copy samples other texels than the whole one: a part of a frame redrawn
    // under a clip would show a seam. Where frames are drawn in parts, a scaled copy is scaled
    // whole into a picture of its own, kept while it is drawn again (most are, frame after
    // frame), and that picture is copied pixel for pixel.
    bool copyScaled(SdlTextureHandle* h, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                    SDL_BlendMode blend, Color4B mod) {
        const int width = int(dst.w), height = int(dst.h);
        if (width <= 0 || height <= 0) return true;
        Stretched* found = nullptr;
        for (Stretched& p : stretched)
            if (p.upload == h->upload && SDL_RectEquals(&p.src, &src) && p.w == width && p.h == height &&
                p.flip == flip && p.nearest == h->nearest) {
                found = &p;
                break;
            }
        if (!found) {
            SDL_Texture* picture =
                SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
            if (!picture) return false;
            SDL_Texture* target = SDL_GetRenderTarget(r);
            SDL_SetRenderTarget(r, picture);
            SDL_RenderSetClipRect(r, nullptr);
            setTextureState(h, SDL_BLENDMODE_NONE, {255, 255, 255, 255});
            SDL_RenderCopyEx(r, h->texture, &src, nullptr, 0, nullptr, SDL_RendererFlip(flip));
            SDL_SetRenderTarget(r, target);
            applyClip();
            stretched.push_back({h->upload, src, width, height, flip, h->nearest, picture, 0});
            found = &stretched.back();
        }
        found->lastUsed = framesDrawn;
        if (SDL_SetTextureBlendMode(found->picture, blend) != 0)
            SDL_SetTextureBlendMode(found->picture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(found->picture, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(found->picture, mod.a);
        const SDL_Rect at{int(dst.x), int(dst.y), width, height};
        SDL_RenderCopy(r, found->picture, nullptr, &at);
        return true;
    }

    // A kept picture not drawn in the last two frames goes: what animates its size or its
    // source makes a new one each frame.
    void dropStaleStretched() {
        ++framesDrawn;
        std::erase_if(stretched, [this](const Stretched& p) {
            if (p.lastUsed + 2 >= framesDrawn) return false;
            SDL_DestroyTexture(p.picture);
            return true;
        });
    }

    // Trims a copy to the output, moving the source edges in step (mirrored when flipped).
    void clipCopy(SDL_FRect& dst, float& su0, float& su1, float& sv0, float& sv1, bool flipH,
                  bool flipV) const {
        clipAxis(dst.x, dst.w, float(outW), su0, su1, flipH);
        clipAxis(dst.y, dst.h, float(outH), sv0, sv1, flipV);
    }

    static void clipAxis(float& pos, float& len, float limit, float& s0, float& s1, bool flipped) {
        if (len <= 0) return;
        const float cut0 = std::max(0.0f, -pos), cut1 = std::max(0.0f, pos + len - limit);
        if (cut0 <= 0 && cut1 <= 0) return;
        const float k = (s1 - s0) / len;
        const float trimStart = flipped ? cut1 : cut0, trimEnd = flipped ? cut0 : cut1;
        s0 += trimStart * k;
        s1 -= trimEnd * k;
        pos += cut0;
        len -= cut0 + cut1;
    }

    // --- render targets for clipping --------------------------------------------------

    SDL_Texture* acquireTarget() {
        if (targetW != outW || targetH != outH) {
            for (SDL_Texture* t : freeTargets) SDL_DestroyTexture(t);
            freeTargets.clear();
            targetW = outW;
            targetH = outH;
        }
        if (!freeTargets.empty()) {
            SDL_Texture* t = freeTargets.back();
            freeTargets.pop_back();
            return t;
        }
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, outW, outH);
        if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        return t;
    }

    void releaseTarget(SDL_Texture* t) {
        if (!t) return;
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        if (w == outW && h == outH)
            freeTargets.push_back(t);
        else
            SDL_DestroyTexture(t);
    }

    void targetCleared(SDL_Texture* t) {
        SDL_SetRenderTarget(r, t);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
    }

    // The clip rectangle for whatever is being drawn now.
    SDL_Rect currentClip() const {
        if (clips.empty() || clips.back().inMask) return frameArea;
        return clips.back().contentClip;
    }

    void applyClip() { setClip(currentClip()); }

    // SDL's GL renderers skip a clip rectangle equal to the last one they applied, even when the
    // render target changed in between and the rectangle lands elsewhere there (a target is not
    // flipped like the window): setting another one first makes them apply it again.
    void setClip(const SDL_Rect& clip) {
        const SDL_Rect other{clip.x, clip.y, clip.w + 1, clip.h};
        SDL_RenderSetClipRect(r, &other);
        SDL_RenderSetClipRect(r, &clip);
    }

    bool discarding() const { return !clips.empty() && !clips.back().inMask && clips.back().discard; }
    bool solidMask() const { return !clips.empty() && clips.back().inMask && clips.back().threshold >= 1; }

    void noteMaskGeometry(const SDL_Vertex* v, int count) {
        if (clips.empty() || !clips.back().inMask) return;
        for (int i = 0; i < count; ++i) clips.back().maskBounds.add(v[i].position);
    }

    void composeOnGpu(ClipLayer& layer, const SDL_Rect& area) {
        SDL_SetRenderTarget(r, layer.content);
        setClip(area);
        SDL_SetTextureBlendMode(layer.mask, maskBlend(layer.inverted));
        SDL_RenderCopy(r, layer.mask, &area, &area);
        SDL_SetRenderTarget(r, layer.previousTarget);
        applyClip();
        SDL_SetTextureBlendMode(layer.content, premultipliedBlend());
        SDL_RenderCopy(r, layer.content, &area, &area);
        ++stats.drawCalls;
    }

    void composeOnCpu(ClipLayer& layer, const SDL_Rect& area) {
        const size_t bytes = size_t(area.w) * size_t(area.h) * 4;
        composeBuffer.resize(bytes);
        maskBuffer.resize(bytes);
        SDL_SetRenderTarget(r, layer.content);
        SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_RGBA32, composeBuffer.data(), area.w * 4);
        SDL_SetRenderTarget(r, layer.mask);
        SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_RGBA32, maskBuffer.data(), area.w * 4);
        maskAndUnpremultiply(layer);
        if (!ensureComposeTexture()) return;
        SDL_UpdateTexture(composeTexture, &area, composeBuffer.data(), area.w * 4);
        SDL_SetRenderTarget(r, layer.previousTarget);
        applyClip();
        SDL_RenderCopy(r, composeTexture, &area, &area);
        ++stats.drawCalls;
    }

    // Layers hold premultiplied colour (blending onto transparent); the result goes back
    // as straight alpha, which is all the software renderer blends.
    void maskAndUnpremultiply(const ClipLayer& layer) {
        const int cut = layer.threshold >= 1 ? 0 : int(layer.threshold * 255);
        for (size_t i = 0; i < composeBuffer.size(); i += 4) {
            const bool covered = maskBuffer[i + 3] > cut;
            uint8_t* p = &composeBuffer[i];
            if (covered == layer.inverted || p[3] == 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::min(255, p[c] * 255 / p[3]));
        }
    }

    bool ensureComposeTexture() {
        int w = 0, h = 0;
        if (composeTexture) SDL_QueryTexture(composeTexture, nullptr, nullptr, &w, &h);
        if (composeTexture && w == outW && h == outH) return true;
        if (composeTexture) SDL_DestroyTexture(composeTexture);
        composeTexture =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, outW, outH);
        if (composeTexture) SDL_SetTextureBlendMode(composeTexture, SDL_BLENDMODE_BLEND);
        return composeTexture != nullptr;
    }

    // --- frame end ------------------------------------------------------------------------

    void present() {
        if (!copyPresent && !surfaceWindow) {
            SDL_RenderPresent(r);
            return;
        }
        const bool resized = outW != presentedW || outH != presentedH;
        presentedW = outW;
        presentedH = outH;
        redrawAfterSwap = false;
        lastFrameKept = true;
        if (surfaceWindow) {
            // A new size gets a new surface, drawn whole (the last frame was not kept in it).
            if (presentWhole || resized) {
                SDL_RenderPresent(r);
            } else {
                SDL_RenderFlush(r);
                SDL_UpdateWindowSurfaceRects(surfaceWindow, parts.data(), int(parts.size()));
            }
            return;
        }
        // The GL driver learns a new window size only from a swap: one swap, then a whole frame
        // drawn at the new size.
        if (resized) {
            SDL_RenderPresent(r);
            lastFrameKept = false;
            redrawAfterSwap = true;
            return;
        }
        SDL_RenderFlush(r);
        if (presentWhole) {
            copyPresent->present(SDL_Rect{0, 0, outW, outH}, outH);
        } else {
            for (const SDL_Rect& part : parts) copyPresent->present(part, outH);
        }
    }

    void runCaptures() {
        if (captures.empty()) return;
        Image output(outW, outH);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, output.data(), outW * 4);
        const Rect vp(float(viewport.x), float(viewport.y), float(viewport.w), float(viewport.h));
        auto pending = std::move(captures);
        captures.clear();
        for (auto& fn : pending) fn(output, vp);
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {}
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::beginFrame(Size designSize) {
    Impl& m = *impl_;
    m.updateMapping(designSize);
    m.stats = {};
    m.lastTexture = nullptr;
    m.lastHandle = nullptr;
    SDL_SetRenderTarget(m.r, nullptr);
    SDL_RenderSetClipRect(m.r, nullptr);
    SDL_SetRenderDrawColor(m.r, 0, 0, 0, 255);
    SDL_RenderClear(m.r);
    m.frameArea = m.viewport;
    m.setClip(m.viewport);
    m.presentWhole = true;
}

bool SdlRenderer::beginFrameIn(Size designSize, std::vector<Rect>& areas) {
    Impl& m = *impl_;
    int w = 0, h = 0;
    if (!m.lastFrameKept || SDL_GetRendererOutputSize(m.r, &w, &h) != 0 || w != m.outW || h != m.outH)
        return false;
    m.updateMapping(designSize);
    m.parts.clear();
    double filled = 0;
    for (const Rect& area : areas) {
        // Whole output pixels around the area, inside the viewport.
        const SDL_FPoint a = m.toOutput(area.origin), b = m.toOutput({area.getMaxX(), area.getMaxY()});
        const int x0 = int(std::floor(std::min(a.x, b.x))), y0 = int(std::floor(std::min(a.y, b.y)));
        const int x1 = int(std::ceil(std::max(a.x, b.x))), y1 = int(std::ceil(std::max(a.y, b.y)));
        const SDL_Rect part = intersect(SDL_Rect{x0, y0, x1 - x0, y1 - y0}, m.viewport);
        if (part.w <= 0 || part.h <= 0) continue;
        m.parts.push_back(part);
        filled += double(part.w) * double(part.h);
    }
    // Redrawing most of the screen in parts costs more than drawing it whole.
    if (filled > 0.6 * double(m.viewport.w) * double(m.viewport.h)) return false;
    areas.clear();
    for (const SDL_Rect& part : m.parts) {
        const Vec2 p = outputToDesign({float(part.x), float(part.y)});
        const Vec2 q = outputToDesign({float(part.x + part.w), float(part.y + part.h)});
        areas.emplace_back(std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(q.x - p.x),
                           std::fabs(q.y - p.y));
    }
    m.stats = {};
    m.lastTexture = nullptr;
    m.lastHandle = nullptr;
    m.presentWhole = false;
    m.frameArea = SDL_Rect{0, 0, 0, 0};
    SDL_SetRenderTarget(m.r, nullptr);
    return true;
}

void SdlRenderer::beginArea(size_t index, bool covered) {
    Impl& m = *impl_;
    if (index >= m.parts.size()) return;
    m.flush();
    m.frameArea = m.parts[index];
    m.setClip(m.frameArea);
    if (covered) return;
    SDL_SetRenderDrawBlendMode(m.r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.r, 0, 0, 0, 255);
    SDL_RenderFillRect(m.r, &m.frameArea);
}

Rect SdlRenderer::quadReach(Texture* texture, const Vertex (&corners)[4], BlendMode blend) const {
    if (changesNothing(corners, 4, blend)) return Rect();
    if (!texture || (blend != BlendMode::Alpha && blend != BlendMode::Additive))
        return Renderer::quadReach(texture, corners, blend);
    Vertex q[4] = {corners[0], corners[1], corners[2], corners[3]};
    if (trimToVisible(*texture, q) == Trim::Nothing) return Rect();
    return Renderer::quadReach(texture, q, blend);
}

Affine SdlRenderer::getOutputTransform() const {
    const Impl& m = *impl_;
    return Affine{m.scale, 0, 0, -m.scale, m.offX, m.offY + m.design.height * m.scale};
}

void SdlRenderer::endFrame() {
    Impl& m = *impl_;
    while (!m.clips.empty()) {  // a node that never closed its clip
        if (m.clips.back().inMask) beginClippedContent();
        endClipping();
    }
    m.flush();
    m.runCaptures();
    if (m.syncEachFrame) {
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(m.r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }
    m.present();
    m.dropStaleStretched();
    m.lastStats = m.stats;
}

void SdlRenderer::drawQuad(Texture* texture, const Vertex (&given)[4], BlendMode blend) {
    Impl& m = *impl_;
    if (m.discarding()) return;
    ++m.stats.quads;
    if (!m.solidMask() && changesNothing(given, 4, blend)) return;
    Vertex corners[4] = {given[0], given[1], given[2], given[3]};
    if (!m.saveFill(texture, corners, blend)) return;
    if (!m.pieces.empty()) {
        SdlTextureHandle* h = m.handleFor(texture);
        if (!h) return;
        for (const Piece& piece : m.pieces) {
            SDL_Vertex v[4];
            for (int i = 0; i < 4; ++i) v[i] = m.convert(piece[size_t(i)]);
            m.noteMaskGeometry(v, 4);
            m.appendQuad(texture, h, v, blend);
        }
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = m.convert(corners[i]);
    if (m.solidMask()) {
        texture = nullptr;
        for (SDL_Vertex& x : v) x.color = {255, 255, 255, 255};
    }
    m.noteMaskGeometry(v, 4);
    SdlTextureHandle* h = m.handleFor(texture);
    if (texture && !h) return;  // could not upload: draw nothing rather than a white box
    if (m.software && isAxisAligned(v) && sameColor(v, 4)) {
        m.copyQuad(h, v, blend);
        return;
    }
    if (m.software && h && sameColor(v, 4) && m.turnQuad(h, v, blend)) return;
    m.appendQuadClippedIfHuge(texture, h, v, blend);
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int count, BlendMode blend) {
    Impl& m = *impl_;
    if (m.discarding() || !vertices || count < 3) return;
    count -= count % 3;
    m.stats.triangles += count / 3;
    const bool solid = m.solidMask();
    if (!solid && changesNothing(vertices, count, blend)) return;
    if (solid) texture = nullptr;
    if (m.fillSavings) blend = unblendedIfOpaque(texture, blend, vertices, count);
    SdlTextureHandle* h = m.handleFor(texture);
    if (texture && !h) return;
    std::vector<SDL_Vertex>& v = m.scratch;
    v.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        v[size_t(i)] = m.convert(vertices[i]);
        if (solid) v[size_t(i)].color = {255, 255, 255, 255};
    }
    m.noteMaskGeometry(v.data(), count);
    if (!m.needsGeometryClip(v.data(), count)) {
        m.appendTriangles(texture, h, v.data(), count, blend);
        return;
    }
    for (int i = 0; i < count; i += 3) m.appendClipped(texture, h, &v[size_t(i)], blend);
}

Rect SdlRenderer::getVisibleRect() const { return Rect(Vec2(), impl_->design); }

bool SdlRenderer::mustDrawNextFrame() const {
    const Impl& m = *impl_;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m.r, &w, &h) != 0) return true;
    return !m.captures.empty() || w != m.outW || h != m.outH || m.redrawAfterSwap;
}

void SdlRenderer::beginClipping(float alphaThreshold, bool inverted) {
    Impl& m = *impl_;
    m.flush();
    ClipLayer layer;
    layer.previousTarget = SDL_GetRenderTarget(m.r);
    layer.mask = m.acquireTarget();
    layer.content = m.acquireTarget();
    layer.threshold = alphaThreshold;
    layer.inverted = inverted;
    m.clips.push_back(layer);
    m.targetCleared(layer.mask);
    m.applyClip();
}

void SdlRenderer::beginClippedContent() {
    Impl& m = *impl_;
    if (m.clips.empty() || !m.clips.back().inMask) return;
    m.flush();
    ClipLayer& layer = m.clips.back();
    layer.inMask = false;
    // Content shows at most where an enclosing clip's content may (a clip inside a mask: anywhere).
    SDL_Rect within = m.frameArea;
    if (m.clips.size() > 1 && !m.clips[m.clips.size() - 2].inMask)
        within = m.clips[m.clips.size() - 2].contentClip;
    layer.contentClip = layer.inverted ? within : intersect(layer.maskBounds.toRect(), within);
    layer.discard = layer.contentClip.w <= 0 || layer.contentClip.h <= 0;
    m.targetCleared(layer.content);
    m.applyClip();
}

void SdlRenderer::endClipping() {
    Impl& m = *impl_;
    if (m.clips.empty()) return;
    if (m.clips.back().inMask) beginClippedContent();
    m.flush();
    ClipLayer layer = m.clips.back();
    m.clips.pop_back();
    const bool ok = layer.mask && layer.content && !layer.discard;
    if (ok && m.customBlend)
        m.composeOnGpu(layer, layer.contentClip);
    else if (ok)
        m.composeOnCpu(layer, layer.contentClip);
    SDL_SetRenderTarget(m.r, layer.previousTarget);
    m.applyClip();
    m.releaseTarget(layer.mask);
    m.releaseTarget(layer.content);
    m.lastTexture = nullptr;
    m.lastHandle = nullptr;
}

Rect SdlRenderer::getViewport() const {
    const SDL_Rect& v = impl_->viewport;
    return Rect(float(v.x), float(v.y), float(v.w), float(v.h));
}

Vec2 SdlRenderer::outputToDesign(Vec2 pixel) const {
    const Impl& m = *impl_;
    return {(pixel.x - m.offX) / m.scale, m.design.height - (pixel.y - m.offY) / m.scale};
}

Vec2 SdlRenderer::designToOutput(Vec2 point) const {
    const Impl& m = *impl_;
    return {m.offX + point.x * m.scale, m.offY + (m.design.height - point.y) * m.scale};
}

void SdlRenderer::captureNextFrame(std::function<void(const Image&, const Rect&)> fn) {
    if (fn) impl_->captures.push_back(std::move(fn));
}

void SdlRenderer::setSyncEachFrame(bool sync) { impl_->syncEachFrame = sync; }
void SdlRenderer::setFillSavings(bool on) { impl_->fillSavings = on; }
void SdlRenderer::setTileCuts(bool on) { impl_->tileCuts = on; }
const std::string& SdlRenderer::getDriverName() const { return impl_->name; }
bool SdlRenderer::isSoftware() const { return impl_->software; }
const SdlRenderer::FrameStats& SdlRenderer::getLastFrameStats() const { return impl_->lastStats; }
SDL_Renderer* SdlRenderer::getSdlRenderer() const { return impl_->r; }

}  // namespace bb
