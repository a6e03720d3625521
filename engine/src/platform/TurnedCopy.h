#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace bb {

// 32-bit pixels, rows `pitch` bytes apart.
struct PixelPlane {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
};

// A picture placed on the output by a turn, a scale and a move: output point `at[i]` shows the
// picture's point `texel[i]` (in texels, 0,0 its top-left corner), for three corners of the
// placed rectangle; the fourth is at[1] + at[2] - at[0].
struct TurnedPlacement {
    double atX[3], atY[3];
    double texelX[3], texelY[3];
};

// How a texel becomes an output pixel: each of its four bytes looked up and the results or-ed,
// which tints, fades and orders the channels as the output wants in one step.
struct TexelLookup {
    uint32_t byByte[4][256];
    // Channels red, green, blue, alpha: where each sits in a texel and in an output pixel (bit
    // shifts, multiples of 8), and the factor of 255 it is scaled by, rounded down.
    static TexelLookup channels(const int (&texelShift)[4], const int (&outputShift)[4],
                                const uint8_t (&scale)[4]);
    uint32_t operator()(uint32_t texel) const {
        return byByte[0][texel & 255] | byByte[1][(texel >> 8) & 255] | byByte[2][(texel >> 16) & 255] |
               byByte[3][texel >> 24];
    }
};

// A picture of few colours as one byte a texel: a turned copy reads a quarter of the memory, which
// decides its speed once the picture is larger than the processor's cache (flat art: the rays).
struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> indices;   // row by row, into colours
    std::vector<uint32_t> colours;  // at most 256
    // The picture so, or nothing when it has more than 256 colours.
    static std::optional<IndexedPicture> of(const PixelPlane& picture);
};

// Fills `box` of `to` (inside it) with the placed picture: each pixel whose centre falls inside the
// placed rectangle takes the texel under its centre, the others become 0 (transparent). Texels
// are looked up stepping along each row, so a large picture costs a few operations a pixel; they
// never come from outside the rectangle of texels the corners span, nor outside `from`. With a
// lookup, each texel goes through it; without, it is copied as it is.
void copyTurned(const PixelPlane& from, const TurnedPlacement& placement, PixelPlane& to, int boxX, int boxY,
                int boxW, int boxH, const TexelLookup* lookup = nullptr);
// The same from an indexed picture: the same pixels as from the picture it was made of.
void copyTurned(const IndexedPicture& from, const TurnedPlacement& placement, PixelPlane& to, int boxX,
                int boxY, int boxW, int boxH, const TexelLookup* lookup = nullptr);

}  // namespace bb
