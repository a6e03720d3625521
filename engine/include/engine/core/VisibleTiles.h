#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bb {

// A coarse map of where a picture can show: square tiles of kSize texels, each marked when a
// texel in it, or within one texel of it (as far as linear filtering reaches), is not fully
// transparent. Under alpha or additive blending the unmarked tiles leave the destination as it
// was, so a mostly transparent picture can be drawn as its marked tiles only.
class VisibleTiles {
public:
    static constexpr int kSize = 32;

    // A texel rectangle, origin top-left: x0 <= x < x1, y0 <= y < y1.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    VisibleTiles() = default;
    // rgba: width × height pixels of 4 bytes, rows packed.
    VisibleTiles(const uint8_t* rgba, int width, int height);

    int getColumns() const { return columns_; }
    int getRows() const { return rows_; }
    bool isMarked(int column, int row) const {
        return marks_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
    }

    // The marked part of area (texels within the picture) as disjoint boxes cut to area (a box's
    // side on area's side is that side exactly). Merged: runs of marked tiles in a row, with
    // equal runs of consecutive rows joined; a box may then meet two others along one side. Not
    // merged: one box per tile, so boxes that touch share whole sides (drawn rotated, a side met
    // part-way would not rasterise exactly where its neighbours' do). False, leaving out empty,
    // when cutting saves too little: area spans few tiles or is mostly marked. An empty map
    // (never measured) never cuts.
    bool cover(const Box& area, bool merged, std::vector<Box>& out) const;

private:
    int columns_ = 0, rows_ = 0;
    std::vector<uint8_t> marks_;
};

}  // namespace bb
