// The software renderer's own copy of a turned picture, against a pixel-by-pixel reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/TurnedCopy.h"

namespace bb {
namespace {

constexpr uint32_t kOutsideFrame = 0xff00ff00;  // texels beyond the placed frame of an atlas

struct Picture {
    int w, h;
    std::vector<uint32_t> texels;
    Picture(int width, int height) : w(width), h(height), texels(size_t(width * height)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                texels[size_t(y * w + x)] = 0xff000000u | uint32_t(x) | uint32_t(y) << 12;
    }
    PixelPlane plane() { return {texels.data(), w * 4, w, h}; }
};

// A rectangle of `texW` x `texH` texels starting at (texX, texY), shown `scale` times as large,
// turned `degrees` clockwise on the output around its top-left corner, which sits at (x, y).
TurnedPlacement placed(double x, double y, double degrees, double scaleX, double scaleY, double texX,
                       double texY, double texW, double texH) {
    const double r = degrees * M_PI / 180, c = std::cos(r), s = std::sin(r);
    TurnedPlacement p{};
    const double along[3][2] = {{0, 0}, {texW, 0}, {0, texH}};
    for (int i = 0; i < 3; ++i) {
        const double dx = along[i][0] * scaleX, dy = along[i][1] * scaleY;
        p.atX[i] = x + dx * c - dy * s;
        p.atY[i] = y + dx * s + dy * c;
        p.texelX[i] = texX + along[i][0];
        p.texelY[i] = texY + along[i][1];
    }
    return p;
}

// What a pixel shows, worked out alone; false where its centre is too near an edge of the
// rectangle or of a texel for the answer to be certain.
bool reference(const Picture& from, const TurnedPlacement& p, int x, int y, uint32_t& out) {
    const double px = x + 0.5 - p.atX[0], py = y + 0.5 - p.atY[0];
    const double e1x = p.atX[1] - p.atX[0], e1y = p.atY[1] - p.atY[0];
    const double e2x = p.atX[2] - p.atX[0], e2y = p.atY[2] - p.atY[0];
    const double det = e1x * e2y - e1y * e2x;
    const double u = (px * e2y - py * e2x) / det, v = (e1x * py - e1y * px) / det;
    auto nearOneOf = [](double a, double b, double c) {
        return std::fabs(a - b) < 1e-6 || std::fabs(a - c) < 1e-6;
    };
    if (nearOneOf(u, 0, 1) || nearOneOf(v, 0, 1)) return false;
    if (u < 0 || u >= 1 || v < 0 || v >= 1) {
        out = 0;
        return true;
    }
    const double s = p.texelX[0] + u * (p.texelX[1] - p.texelX[0]) + v * (p.texelX[2] - p.texelX[0]);
    const double t = p.texelY[0] + u * (p.texelY[1] - p.texelY[0]) + v * (p.texelY[2] - p.texelY[0]);
    auto nearWhole = [](double a) { return std::fabs(a - std::round(a)) < 1e-4; };
    if (nearWhole(s) || nearWhole(t)) return false;
    out = from.texels[size_t(int(std::floor(t)) * from.w + int(std::floor(s)))];
    return true;
}

struct Case {
    const char* name;
    TurnedPlacement placement;
};
const Case kCases[] = {
    {"unturned, texel for texel", placed(10, 7, 0, 1, 1, 0, 0, 64, 48)},
    {"turned 15 degrees, enlarged", placed(40, 2, 15, 1.7, 1.7, 0, 0, 64, 48)},
    {"a quarter turn", placed(90, 10, 90, 1, 1, 0, 0, 64, 48)},
    {"mirrored, shrunk, turned past a half", placed(70, 80, 200, -0.6, 0.45, 0, 0, 64, 48)},
    {"stretched one way only", placed(5, 60, -33, 2.3, 0.8, 0, 0, 64, 48)},
    {"a frame of an atlas, partly off the box", placed(-20, 30, 41, 3.1, 3.1, 16, 8, 20, 24)},
};

// As it is, and through a lookup that swaps red and blue, darkens green and halves alpha.
const TexelLookup kSwapped = TexelLookup::channels({0, 8, 16, 24}, {16, 8, 0, 24}, {255, 100, 255, 128});

TEST(TurnedCopy, EveryPixelOfTheBoxShowsTheTexelUnderItsCentreOrNothing) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Picture picture(64, 48);
        // Texels outside the placed frame are marked: the copy must never show one.
        for (int y = 0; y < picture.h; ++y)
            for (int x = 0; x < picture.w; ++x) {
                const TurnedPlacement& p = c.placement;
                if (x < p.texelX[0] || x >= p.texelX[1] || y < p.texelY[0] || y >= p.texelY[2])
                    picture.texels[size_t(y * picture.w + x)] = kOutsideFrame;
            }
        // As it is, and through a lookup that swaps red and blue, darkens green and halves alpha.
        const TexelLookup swapped =
            TexelLookup::channels({0, 8, 16, 24}, {16, 8, 0, 24}, {255, 100, 255, 128});
        for (const TexelLookup* lookup : {static_cast<const TexelLookup*>(nullptr), &swapped}) {
            SCOPED_TRACE(lookup ? "through a lookup" : "as it is");
            auto converted = [lookup](uint32_t p) {
                if (!lookup) return p;
                const uint32_t r = p & 255, g = (p >> 8) & 255, b = (p >> 16) & 255, a = p >> 24;
                return b | (g * 100 / 255) << 8 | r << 16 | (a * 128 / 255) << 24;
            };
            std::vector<uint32_t> output(160 * 140, 0xdeadbeef);
            PixelPlane to{output.data(), 160 * 4, 160, 140};
            const int boxX = 3, boxY = 2, boxW = 150, boxH = 130;
            copyTurned(picture.plane(), c.placement, to, boxX, boxY, boxW, boxH, lookup);
            int compared = 0, shown = 0, wrong = 0;
            for (int y = 0; y < to.height; ++y)
                for (int x = 0; x < to.width; ++x) {
                    const uint32_t got = output[size_t(y * to.width + x)];
                    const bool inBox = x >= boxX && x < boxX + boxW && y >= boxY && y < boxY + boxH;
                    if (!inBox) {
                        ASSERT_EQ(got, 0xdeadbeef) << "written outside the box at " << x << "," << y;
                        continue;
                    }
                    ASSERT_NE(got, converted(kOutsideFrame))
                        << "a texel outside the frame at " << x << "," << y;
                    uint32_t want = 0;
                    if (!reference(picture, c.placement, x, y, want)) continue;
                    want = converted(want);
                    ++compared;
                    shown += want != 0;
                    if (got != want && ++wrong <= 5)
                        ADD_FAILURE()
                            << "pixel " << x << "," << y << ": " << std::hex << got << " instead of " << want;
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(compared, boxW * boxH * 9 / 10);
            EXPECT_GT(shown, 100) << "the picture is in the box";
        }
    }
}

// Flat art is copied from one byte a texel: the same pixels, for pictures of up to 256 colours.
TEST(TurnedCopy, AnIndexedPictureGivesThePixelsOfThePictureItWasMadeOf) {
    Picture unique(64, 48);  // a colour a texel
    EXPECT_FALSE(IndexedPicture::of(unique.plane()));
    Picture few(64, 48);
    for (int y = 0; y < few.h; ++y)
        for (int x = 0; x < few.w; ++x)
            few.texels[size_t(y * few.w + x)] = 0x80000000u | uint32_t((x * 7 + y * 13) % 256) * 0x010101u;
    const std::optional<IndexedPicture> indexed = IndexedPicture::of(few.plane());
    ASSERT_TRUE(indexed) << "256 colours fit";
    EXPECT_EQ(indexed->colours.size(), 256u);
    for (const Case& c : kCases)
        for (const TexelLookup* lookup : {static_cast<const TexelLookup*>(nullptr), &kSwapped}) {
            SCOPED_TRACE(c.name);
            std::vector<uint32_t> direct(160 * 140), viaIndex(160 * 140);
            PixelPlane a{direct.data(), 160 * 4, 160, 140}, b{viaIndex.data(), 160 * 4, 160, 140};
            copyTurned(few.plane(), c.placement, a, 0, 0, 160, 140, lookup);
            copyTurned(*indexed, c.placement, b, 0, 0, 160, 140, lookup);
            EXPECT_EQ(direct, viaIndex);
            EXPECT_GT(std::count_if(direct.begin(), direct.end(), [](uint32_t p) { return p != 0; }), 100);
        }
}

TEST(TurnedCopy, AFlatPlacementOrAnEmptyFrameLeavesTheBoxTransparent) {
    Picture picture(16, 16);
    const TurnedPlacement kFlat[] = {
        placed(4, 4, 30, 1, 0, 0, 0, 16, 16),    // no height on the output
        placed(4, 4, 30, 1, 1, 0, 0, 0, 16),     // no texels across
        placed(4, 4, 30, 1, 1, 20, 20, 16, 16),  // texels beyond the picture
    };
    for (const TurnedPlacement& p : kFlat) {
        std::vector<uint32_t> output(32 * 32, 0xdeadbeef);
        PixelPlane to{output.data(), 32 * 4, 32, 32};
        copyTurned(picture.plane(), p, to, 0, 0, 32, 32);
        for (uint32_t px : output) ASSERT_EQ(px, 0u);
    }
}

}  // namespace
}  // namespace bb
