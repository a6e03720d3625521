/*
 * Draws a turned and scaled picture into a box of output pixels by working backwards: for each
 * output row it finds the span of pixels inside the placed rectangle, then steps through the
 * picture to fetch a texel for each. Both copyTurned overloads run the same template and differ
 * only in how a texel is fetched, directly or through a palette. A TexelLookup can convert the
 * colours on the way, per texel for a plain picture and once per palette entry for an indexed one.
 */
#include "platform/TurnedCopy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace bb {
namespace {

// An affine function of the output position: value = c + dx * x + dy * y.
struct Affine {
    double c = 0, dx = 0, dy = 0;
    double at(double x, double y) const { return c + dx * x + dy * y; }
};

// The x (pixel centres) where f, along the row at height y, lies in [0, 1).
void narrowToUnit(const Affine& f, double y, double& lo, double& hi) {
    const double start = f.c + f.dy * y;
    if (std::fabs(f.dx) < 1e-12) {
        // Along this row f hardly changes, so dividing by dx would be meaningless. Setting hi to
        // lo empties the span, and a later narrowing can only raise lo or lower hi, so it stays
        // empty.
        if (start < 0 || start >= 1) hi = lo;  // the whole row, or none of it
        return;
    }
    // Solves f = 0 and f = 1 for x; a falling f gives them in reverse order, hence the swap. With
    // a start of -2 and a dx of 0.5 the span is 4 to 6. Calling this for u and then v leaves what
    // lies inside both.
    double a = -start / f.dx, b = (1 - start) / f.dx;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// Texel coordinates in 32.32 fixed point: stepping them along a row adds one number a pixel.
constexpr double kFixedOne = 4294967296.0;

int64_t toFixed(double v) { return int64_t(std::llround(v * kFixedOne)); }

uint32_t* rowOf(PixelPlane& plane, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(plane.pixels) + y * plane.pitch);
}

// The copy, for a picture of `width` x `height` texels whose texel (x, y) gives the output pixel
// `texel(x, y)`.
template <class Texel>
void copyTurnedWith(int width, int height, const TurnedPlacement& p, PixelPlane& to, int boxX, int boxY,
                    int boxW, int boxH, Texel texel) {
    // Output point -> its place in the rectangle, (u, v) in [0, 1) inside.
    const double e1x = p.atX[1] - p.atX[0], e1y = p.atY[1] - p.atY[0];
    const double e2x = p.atX[2] - p.atX[0], e2y = p.atY[2] - p.atY[0];
    // The signed area spanned by the two edges. Near 0 the rectangle has collapsed to a line and
    // the mapping cannot be inverted.
    const double det = e1x * e2y - e1y * e2x;
    // The texels the corners span, within the picture.
    const double t3x = p.texelX[1] + p.texelX[2] - p.texelX[0], t3y = p.texelY[1] + p.texelY[2] - p.texelY[0];
    const int sMin = std::max(0, int(std::floor(std::min({p.texelX[0], p.texelX[1], p.texelX[2], t3x}))));
    const int sEnd = std::min(width, int(std::ceil(std::max({p.texelX[0], p.texelX[1], p.texelX[2], t3x}))));
    const int tMin = std::max(0, int(std::floor(std::min({p.texelY[0], p.texelY[1], p.texelY[2], t3y}))));
    const int tEnd = std::min(height, int(std::ceil(std::max({p.texelY[0], p.texelY[1], p.texelY[2], t3y}))));
    // Nothing to show, but the box still has to be cleared. Past this point sMin is at most sEnd -
    // 1, and likewise for t, which the clamps in the pixel loop need.
    if (std::fabs(det) < 1e-9 || sEnd <= sMin || tEnd <= tMin) {
        for (int y = boxY; y < boxY + boxH; ++y) std::memset(rowOf(to, y) + boxX, 0, size_t(boxW) * 4);
        return;
    }
    // The inverse of the matrix made of the two edges. For corners (10, 10), (30, 10) and (10,
    // 20), det is 200, u is 0.05x - 0.5 and v is 0.1y - 1, so the centre (20, 15) gives 0.5 for
    // both.
    Affine u{0, e2y / det, -e2x / det}, v{0, -e1y / det, e1x / det};
    u.c = -(u.dx * p.atX[0] + u.dy * p.atY[0]);
    v.c = -(v.dx * p.atX[0] + v.dy * p.atY[0]);
    // Puts u and v into t[0] + u * a + v * b, which makes the texel coordinate itself an affine
    // function of the output position.
    auto texelAlong = [&](const double* t) {
        const double a = t[1] - t[0], b = t[2] - t[0];
        Affine f{0, u.dx * a + v.dx * b, u.dy * a + v.dy * b};
        f.c = t[0] + u.c * a + v.c * b;
        return f;
    };
    const Affine s = texelAlong(p.texelX), t = texelAlong(p.texelY);
    const int64_t sStep = toFixed(s.dx), tStep = toFixed(t.dx);

    for (int y = boxY; y < boxY + boxH; ++y) {
        const double centreY = y + 0.5;
        double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
        narrowToUnit(u, centreY, lo, hi);
        narrowToUnit(v, centreY, lo, hi);
        // Pixels x whose centre x + 0.5 lies in [lo, hi).
        const double first = std::clamp(std::ceil(lo - 0.5), double(boxX), double(boxX + boxW));
        // For lo = 2.3 and hi = 5.5 the pixels are 2, 3 and 4; the centre of pixel 5 lies on hi
        // and is left out. The lower limit of first makes a crossed span empty instead of
        // negative.
        const double end = std::clamp(std::ceil(hi - 0.5), first, double(boxX + boxW));
        const int x0 = int(first), x1 = int(end);
        uint32_t* out = rowOf(to, y);
        // Only the parts beside the span are cleared, as the loop writes every pixel within it.
        std::memset(out + boxX, 0, size_t(x0 - boxX) * 4);
        std::memset(out + x1, 0, size_t(boxX + boxW - x1) * 4);
        // Worked out afresh for each row, so the rounding of the step does not build up from row
        // to row.
        int64_t sf = toFixed(s.at(x0 + 0.5, centreY)), tf = toFixed(t.at(x0 + 0.5, centreY));
        for (int x = x0; x < x1; ++x, sf += sStep, tf += tStep) {
            // The shift drops the fraction and leaves the whole texel number. The clamp catches
            // rounding at the edges, which could otherwise step one texel outside the allowed
            // range.
            const auto sx = std::clamp<int64_t>(sf >> 32, sMin, sEnd - 1);
            const auto ty = std::clamp<int64_t>(tf >> 32, tMin, tEnd - 1);
            out[x] = texel(sx, ty);
        }
    }
}

}  // namespace

// Each channel fills the table of the byte it sits in, so the four texel shifts must name
// different bytes. With a texel shift of 16, an output shift of 0 and a scale of 128, a byte of
// 200 in table 2 becomes 100 in the lowest output byte.
TexelLookup TexelLookup::channels(const int (&texelShift)[4], const int (&outputShift)[4],
                                  const uint8_t (&scale)[4]) {
    TexelLookup l{};
    for (int c = 0; c < 4; ++c) {
        uint32_t* table = l.byByte[(texelShift[c] / 8) & 3];
        for (uint32_t v = 0; v < 256; ++v) table[v] = (v * scale[c] / 255) << outputShift[c];
    }
    return l;
}

// Numbers the colours in the order they first appear.
std::optional<IndexedPicture> IndexedPicture::of(const PixelPlane& picture) {
    if (!picture.pixels) return std::nullopt;
    IndexedPicture out;
    out.width = picture.width;
    out.height = picture.height;
    out.indices.resize(size_t(picture.width) * size_t(std::max(0, picture.height)));
    uint32_t last = 0;
    uint8_t lastIndex = 0;
    bool any = false;
    for (int y = 0; y < picture.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(picture.pixels) +
                                                            y * picture.pitch);
        uint8_t* indices = &out.indices[size_t(y) * size_t(picture.width)];
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t colour = row[x];
            // The flag is needed because the starting value of last may itself be the first
            // pixel's colour, which is not in the list yet.
            if (!any || colour != last) {  // flat art comes in runs of one colour
                auto known = std::find(out.colours.begin(), out.colours.end(), colour);
                if (known == out.colours.end()) {
                    // An index is one byte, so a 257th colour has no number and the attempt ends.
                    if (out.colours.size() == 256) return std::nullopt;
                    known = out.colours.insert(known, colour);
                }
                last = colour;
                lastIndex = uint8_t(known - out.colours.begin());
                any = true;
            }
            indices[x] = lastIndex;
        }
    }
    return out;
}

void copyTurned(const PixelPlane& from, const TurnedPlacement& placement, PixelPlane& to, int boxX, int boxY,
                int boxW, int boxH, const TexelLookup* lookup) {
    const auto* texels = reinterpret_cast<const uint8_t*>(from.pixels);
    const int pitch = from.pitch;
    auto at = [texels, pitch](int64_t x, int64_t y) {
        // The pitch is in bytes, so the row is found with byte arithmetic before x counts whole
        // texels.
        return reinterpret_cast<const uint32_t*>(texels + y * pitch)[x];
    };
    const int width = texels ? from.width : 0;  // no pixels: nothing to show
    if (lookup)
        copyTurnedWith(width, from.height, placement, to, boxX, boxY, boxW, boxH,
                       [&](int64_t x, int64_t y) { return (*lookup)(at(x, y)); });
    else
        copyTurnedWith(width, from.height, placement, to, boxX, boxY, boxW, boxH, at);
}

void copyTurned(const IndexedPicture& from, const TurnedPlacement& placement, PixelPlane& to, int boxX,
                int boxY, int boxW, int boxH, const TexelLookup* lookup) {
    std::array<uint32_t, 256> colours{};
    // Converting the palette once saves a lookup per pixel and gives the same result, since equal
    // texels convert equally.
    for (size_t i = 0; i < from.colours.size(); ++i)
        colours[i] = lookup ? (*lookup)(from.colours[i]) : from.colours[i];
    const uint8_t* indices = from.indices.data();
    const int64_t width = from.width;
    copyTurnedWith(
        from.width, from.height, placement, to, boxX, boxY, boxW, boxH,
        [&colours, indices, width](int64_t x, int64_t y) { return colours[indices[y * width + x]]; });
}

}  // namespace bb
