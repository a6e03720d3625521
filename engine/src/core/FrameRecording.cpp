#include "engine/core/FrameRecording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace bb {
namespace {

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.color == b.color && a.uv.x == b.uv.x &&
           a.uv.y == b.uv.y;
}

uint64_t mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull; }

uint64_t hashVertices(const Vertex* v, int count, uint64_t h) {
    for (int i = 0; i < count; ++i) {
        uint32_t words[5];
        std::memcpy(&words[0], &v[i].pos.x, 4);
        std::memcpy(&words[1], &v[i].pos.y, 4);
        std::memcpy(&words[2], &v[i].color, 4);
        std::memcpy(&words[3], &v[i].uv.x, 4);
        std::memcpy(&words[4], &v[i].uv.y, 4);
        for (uint32_t w : words) h = mix(h, w);
    }
    return h;
}

bool isEmpty(const Rect& r) { return r.size.width <= 0 && r.size.height <= 0 && r.origin == Vec2(); }

// The union; a rect of no size at the origin counts as nothing.
void grow(Rect& into, const Rect& r) {
    if (isEmpty(r)) return;
    if (isEmpty(into)) {
        into = r;
        return;
    }
    const float x0 = std::min(into.getMinX(), r.getMinX()), y0 = std::min(into.getMinY(), r.getMinY());
    const float x1 = std::max(into.getMaxX(), r.getMaxX()), y1 = std::max(into.getMaxY(), r.getMaxY());
    into = Rect(x0, y0, x1 - x0, y1 - y0);
}

float areaOf(const Rect& r) { return r.size.width * r.size.height; }

// The overlap of two rects that intersect.
Rect overlapOf(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect unionOf(Rect a, const Rect& b) {
    grow(a, b);
    return a;
}

// Changed boxes gathered into at most `most` rectangles: a box joins one it overlaps, and when
// there are too many, the two whose union wastes the least become one.
class Areas {
public:
    explicit Areas(size_t most) : most_(std::max<size_t>(1, most)) {}
    void add(const Rect& box) {
        if (isEmpty(box)) return;
        rects_.push_back(box);
        mergeOverlaps();
        while (rects_.size() > most_) mergeCheapestPair();
    }
    std::vector<Rect> take() { return std::move(rects_); }

private:
    // A merged rect can reach others, so merging goes on until none overlap.
    void mergeOverlaps() {
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t a = 0; a < rects_.size() && !merged; ++a)
                for (size_t b = a + 1; b < rects_.size() && !merged; ++b)
                    if (rects_[a].intersectsRect(rects_[b])) {
                        joinInto(a, b);
                        merged = true;
                    }
        }
    }
    void mergeCheapestPair() {
        size_t bestA = 0, bestB = 1;
        float bestWaste = std::numeric_limits<float>::max();
        for (size_t a = 0; a < rects_.size(); ++a)
            for (size_t b = a + 1; b < rects_.size(); ++b) {
                const float waste =
                    areaOf(unionOf(rects_[a], rects_[b])) - areaOf(rects_[a]) - areaOf(rects_[b]);
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        joinInto(bestA, bestB);
        mergeOverlaps();
    }
    void joinInto(size_t a, size_t b) {
        grow(rects_[a], rects_[b]);
        rects_.erase(rects_.begin() + std::ptrdiff_t(b));
    }

    size_t most_;
    std::vector<Rect> rects_;
};

Rect boundsOf(const Vertex* v, int count) {
    float x0 = v[0].pos.x, y0 = v[0].pos.y, x1 = x0, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].pos.x);
        y0 = std::min(y0, v[i].pos.y);
        x1 = std::max(x1, v[i].pos.x);
        y1 = std::max(y1, v[i].pos.y);
    }
    // A point or a line still counts as drawn somewhere.
    return Rect(x0, y0, std::max(x1 - x0, 1e-3f), std::max(y1 - y0, 1e-3f));
}

// A point or a line still counts as drawn somewhere.
Rect boundsOf(const Rect& r) {
    return Rect(r.origin.x, r.origin.y, std::max(r.size.width, 1e-3f), std::max(r.size.height, 1e-3f));
}

// Matches two sequences in order; an item that appears or goes away is found again within a few
// items. Every item only one side has goes to onlyWas or onlyNow, and a pair that replaced one
// another where nothing matched near goes to replaced. Matching less than the best possible only
// reports more.
template <class Match, class OnlyWas, class OnlyNow, class Replaced>
void matchInOrder(size_t wasCount, size_t nowCount, Match matches, OnlyWas onlyWas, OnlyNow onlyNow,
                  Replaced replaced) {
    constexpr size_t kLookAhead = 16;
    size_t i = 0, j = 0;
    while (i < wasCount && j < nowCount) {
        if (matches(i, j)) {
            ++i;
            ++j;
            continue;
        }
        size_t added = 0, removed = 0;
        for (size_t k = 1; k <= kLookAhead && j + k < nowCount && !added; ++k)
            if (matches(i, j + k)) added = k;
        for (size_t k = 1; k <= kLookAhead && i + k < wasCount && !removed; ++k)
            if (matches(i + k, j)) removed = k;
        if (added && (!removed || added <= removed)) {
            for (; added > 0; --added) onlyNow(j++);
        } else if (removed) {
            for (; removed > 0; --removed) onlyWas(i++);
        } else {
            replaced(i++, j++);
        }
    }
    for (; i < wasCount; ++i) onlyWas(i);
    for (; j < nowCount; ++j) onlyNow(j);
}

bool onPixelEdge(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }
bool near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

}  // namespace

// Every pixel a draw within design bounds r can touch, on any rasteriser.
FrameRecording::PixelBox FrameRecording::reachOf(const Rect& r, const Affine& out) {
    const Vec2 a = out.apply({r.getMinX(), r.getMinY()}), b = out.apply({r.getMaxX(), r.getMaxY()});
    return {std::floor(std::min(a.x, b.x)), std::floor(std::min(a.y, b.y)), std::ceil(std::max(a.x, b.x)),
            std::ceil(std::max(a.y, b.y))};
}

void FrameRecording::begin(const Renderer& target, Size designSize) {
    target_ = &target;
    commands_.clear();
    vertices_.clear();
    units_.clear();
    hiddenKnown_ = false;
    clipDepth_ = 0;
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
    c.hash = hashVertices(
        vertices, count,
        mix(mix(mix(0xcbf29ce484222325ull, uint64_t(kind) << 8 | uint64_t(blend)), c.textureSerial),
            c.count));
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    Rect bounds = boundsOf(vertices, count);
    if (clipDepth_ == 0) {
        // Outside a clip, a picture's transparent borders change nothing (inside one, a mask
        // may count every texel).
        if (kind == Kind::Quad && target_) {
            const Vertex corners[4] = {vertices[0], vertices[1], vertices[2], vertices[3]};
            const Rect reach = target_->quadReach(texture, corners, blend);
            bounds = reach.size.width <= 0 || reach.size.height <= 0 ? Rect() : boundsOf(reach);
        }
        units_.push_back(Unit{uint32_t(commands_.size()), 1, c.hash, bounds, false});
    } else {
        Unit& clip = units_.back();
        ++clip.count;
        clip.hash = mix(clip.hash, c.hash);
        grow(clip.bounds, bounds);
    }
    commands_.push_back(c);
}

void FrameRecording::addMarker(Command c) {
    c.hash = mix(mix(mix(0x84222325cbf29ce4ull, uint64_t(c.kind)), uint64_t(c.inverted)),
                 uint64_t(std::lround(c.threshold * 1e6f)));
    const bool opens = c.kind == Kind::BeginClip;
    if (clipDepth_ == 0) {
        // A clip starts a unit; a stray marker outside any clip is one of its own.
        units_.push_back(Unit{uint32_t(commands_.size()), 1, c.hash, Rect(), true});
    } else {
        Unit& clip = units_.back();
        ++clip.count;
        clip.hash = mix(clip.hash, c.hash);
    }
    if (opens) ++clipDepth_;
    if (c.kind == Kind::EndClip && clipDepth_ > 0) --clipDepth_;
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
    addMarker(c);
}

void FrameRecording::beginClippedContent() { addMarker(Command{Kind::ClippedContent}); }
void FrameRecording::endClipping() { addMarker(Command{Kind::EndClip}); }

bool FrameRecording::sameCommand(const Command& a, const FrameRecording& other, const Command& b) const {
    if (a.hash != b.hash || a.kind != b.kind || a.blend != b.blend || a.inverted != b.inverted ||
        a.threshold != b.threshold || a.textureSerial != b.textureSerial || a.count != b.count)
        return false;
    const Vertex* va = vertices_.data() + a.first;
    const Vertex* vb = other.vertices_.data() + b.first;
    return std::equal(va, va + a.count, vb, sameVertex);
}

bool FrameRecording::sameCommands(uint32_t a, const FrameRecording& other, uint32_t b, uint32_t count) const {
    for (uint32_t i = 0; i < count; ++i)
        if (!sameCommand(commands_[a + i], other, other.commands_[b + i])) return false;
    return true;
}

bool FrameRecording::sameUnit(const Unit& a, const FrameRecording& other, const Unit& b) const {
    return a.hash == b.hash && a.count == b.count && sameCommands(a.first, other, b.first, a.count);
}

Rect FrameRecording::drawnBounds(uint32_t first, uint32_t count) const {
    Rect box;
    for (uint32_t c = first; c < first + count; ++c)
        if (const Command& d = commands_[c]; d.kind == Kind::Quad || d.kind == Kind::Triangles)
            grow(box, boundsOf(&vertices_[d.first], int(d.count)));
    return box;
}

bool FrameRecording::sameAs(const FrameRecording& other) const {
    if (designSize_.width != other.designSize_.width || designSize_.height != other.designSize_.height ||
        commands_.size() != other.commands_.size())
        return false;
    return sameCommands(0, other, 0, uint32_t(commands_.size()));
}

std::optional<std::vector<Rect>> FrameRecording::changedAreas(const FrameRecording& before,
                                                              size_t most) const {
    if (designSize_.width != before.designSize_.width || designSize_.height != before.designSize_.height)
        return std::nullopt;
    const std::vector<Unit>& was = before.units_;
    const std::vector<Unit>& now = units_;
    Areas areas(most);
    std::vector<Rect> inClip;
    matchInOrder(
        was.size(), now.size(), [&](size_t i, size_t j) { return sameUnit(now[j], before, was[i]); },
        [&](size_t i) { areas.add(was[i].bounds); }, [&](size_t j) { areas.add(now[j].bounds); },
        [&](size_t i, size_t j) {
            inClip.clear();
            if (clipChanges(now[j], before, was[i], inClip)) {
                for (const Rect& r : inClip) areas.add(r);
                return;
            }
            areas.add(was[i].bounds);
            areas.add(now[j].bounds);
        });
    return areas.take();
}

// A list scrolls or a picture inside a clip moves while the clip's mask stays: then only the
// content one of the two clips draws can show differently, and only where the mask lets it
// through. The content is compared item by item: a draw, or a whole clip inside it.
bool FrameRecording::clipChanges(const Unit& now, const FrameRecording& before, const Unit& was,
                                 std::vector<Rect>& changed) const {
    struct Item {
        uint32_t first = 0, count = 0;  // range in commands_
    };
    struct Parts {
        uint32_t content = 0;  // the first content command
        std::vector<Item> items;
    };
    // BeginClip, mask draws, ClippedContent, content (draws and whole clips), EndClip.
    auto split = [](const FrameRecording& r, const Unit& u, Parts& p) {
        if (!u.clip || u.count < 3 || r.commands_[u.first].kind != Kind::BeginClip) return false;
        const uint32_t end = u.first + u.count - 1;
        if (r.commands_[end].kind != Kind::EndClip) return false;
        uint32_t c = u.first + 1;
        while (c < end && r.commands_[c].kind != Kind::ClippedContent) {
            if (r.commands_[c].kind != Kind::Quad && r.commands_[c].kind != Kind::Triangles) return false;
            ++c;
        }
        if (c == end) return false;
        p.content = c + 1;
        for (c = p.content; c < end;) {
            const uint32_t first = c;
            int depth = 0;
            do {
                if (r.commands_[c].kind == Kind::BeginClip) ++depth;
                if (r.commands_[c].kind == Kind::EndClip) --depth;
                ++c;
            } while (depth > 0 && c < end);
            if (depth != 0) return false;  // a marker out of place
            p.items.push_back({first, c - first});
        }
        return true;
    };
    Parts a, b;
    if (!split(*this, now, a) || !split(before, was, b)) return false;
    // The same mask: the opening marker and every mask draw alike.
    const uint32_t maskEnd = a.content - now.first;
    if (maskEnd != b.content - was.first || !sameCommands(now.first, before, was.first, maskEnd))
        return false;
    const Rect mask = drawnBounds(now.first, maskEnd);
    const bool inverted = commands_[now.first].inverted;
    auto add = [&](const FrameRecording& r, const Item& item) {
        Rect box = r.drawnBounds(item.first, item.count);
        if (isEmpty(box)) return;
        if (!inverted) {  // outside the mask's shape the content never shows
            if (!box.intersectsRect(mask)) return;
            box = overlapOf(box, mask);
        }
        changed.push_back(box);
    };
    auto same = [&](const Item& x, const Item& y) {
        return x.count == y.count && sameCommands(x.first, before, y.first, x.count);
    };
    matchInOrder(
        b.items.size(), a.items.size(), [&](size_t i, size_t j) { return same(a.items[j], b.items[i]); },
        [&](size_t i) { add(before, b.items[i]); }, [&](size_t j) { add(*this, a.items[j]); },
        [&](size_t i, size_t j) {
            add(before, b.items[i]);
            add(*this, a.items[j]);
        });
    return true;
}

// Only rectangles on whole output pixels count, so every rasteriser covers exactly those pixels;
// and only what shows: an opaque picture off the screen hides nothing on it.
bool FrameRecording::opaqueBox(const Unit& unit, const Affine& out, PixelBox& box) const {
    if (unit.clip) return false;
    const Command& c = commands_[unit.first];
    if (c.kind != Kind::Quad || c.blend == BlendMode::Additive) return false;
    const Vertex* v = &vertices_[c.first];
    if (c.blend != BlendMode::None) {
        if (c.texture && !c.texture->isOpaque()) return false;
        for (int k = 0; k < 4; ++k)
            if (v[k].color.a != 255) return false;
    }
    Vec2 p[4];
    for (int k = 0; k < 4; ++k) p[k] = out.apply(v[k].pos);
    // Corners bottom-left, bottom-right, top-left, top-right.
    if (!near(p[0].y, p[1].y) || !near(p[2].y, p[3].y) || !near(p[0].x, p[2].x) || !near(p[1].x, p[3].x))
        return false;
    for (const Vec2& q : p)
        if (!onPixelEdge(q.x) || !onPixelEdge(q.y)) return false;
    const PixelBox screen = reachOf(visibleRect_, out);
    box = {std::max(screen.x0, std::round(std::min(p[0].x, p[1].x))),
           std::max(screen.y0, std::round(std::min(p[0].y, p[2].y))),
           std::min(screen.x1, std::round(std::max(p[0].x, p[1].x))),
           std::min(screen.y1, std::round(std::max(p[0].y, p[2].y)))};
    return box.area() > 0;
}

// Backgrounds are often drawn whole and then covered by another opaque picture: walking the
// frame backwards, the largest opaque rectangle so far hides every earlier draw inside it.
std::vector<bool> FrameRecording::hiddenUnits(const Renderer& target) const {
    const Affine out = target.getOutputTransform();
    std::vector<bool> hidden(units_.size(), false);
    PixelBox cover;
    for (size_t u = units_.size(); u-- > 0;) {
        const Unit& unit = units_[u];
        if (unit.clip) continue;
        if (cover.area() > 0 && cover.holds(reachOf(unit.bounds, out))) {
            hidden[u] = true;
            continue;
        }
        PixelBox box;
        if (opaqueBox(unit, out, box) && box.area() > cover.area()) cover = box;
    }
    return hidden;
}

bool FrameRecording::coversWithOpaque(const Rect& area, const Renderer& target) const {
    const Affine out = target.getOutputTransform();
    const PixelBox reach = reachOf(area, out);
    PixelBox box;
    for (const Unit& unit : units_)
        if (opaqueBox(unit, out, box) && box.holds(reach)) return true;
    return false;
}

void FrameRecording::replayUnit(Renderer& target, const Unit& unit) const {
    for (uint32_t i = unit.first; i < unit.first + unit.count; ++i) {
        const Command& c = commands_[i];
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

void FrameRecording::replay(Renderer& target, const Rect* area) const {
    // A frame drawn in parts plays once per part; what is hidden is found once.
    if (!hiddenKnown_) {
        hidden_ = hiddenUnits(target);
        hiddenKnown_ = true;
    }
    for (size_t u = 0; u < units_.size(); ++u) {
        const Unit& unit = units_[u];
        if (hidden_[u]) continue;
        // A clip changes the screen only within the bounds of what it draws, mask and content.
        if (area && (isEmpty(unit.bounds) || !unit.bounds.intersectsRect(*area))) continue;
        replayUnit(target, unit);
    }
}

}  // namespace bb
