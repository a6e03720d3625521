/*
 * Divides a picture into square tiles and notes which hold visible texels, so that a quad can be
 * drawn without its empty parts. The constructor scans the alpha once into marks_, a row-by-row
 * grid. cover then turns an area in texels into boxes over the marked tiles, one per tile or
 * merged into larger rectangles. When cutting would not pay it returns false, and the caller has
 * no boxes to use.
 */
#include "engine/core/VisibleTiles.h"

#include <algorithm>
#include <cmath>

namespace bb {
namespace {

// Below this many tiles, or with more than this share marked, a quad is drawn whole: the extra
// vertices would cost more than the fill saved.
constexpr int kFewestTiles = 4;
// Of 4 tiles, 3 marked is exactly the limit and is still cut; 4 marked is drawn whole.
constexpr float kMostMarked = 0.75f;

}  // namespace

VisibleTiles::VisibleTiles(const uint8_t* rgba, int width, int height) {
    // Rounds up so a partial tile at the edge counts: a width of 2 * kSize + 1 gives 3 columns.
    const int columns = (width + kSize - 1) / kSize, rows = (height + kSize - 1) / kSize;
    if (!rgba || width <= 0 || height <= 0 || columns * rows < kFewestTiles) return;  // never cut
    columns_ = columns;
    rows_ = rows;
    marks_.assign(size_t(columns_) * size_t(rows_), 0);
    // A tile's row of texels marks it when any is visible, and a visible texel on its edge marks
    // the neighbour whose filtering reaches it.
    std::vector<uint8_t> rowMarks(static_cast<size_t>(columns_));
    const auto visible = [](const uint8_t* row, int x) { return row[size_t(x) * 4 + 3] != 0; };
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + size_t(y) * size_t(width) * 4;
        std::fill(rowMarks.begin(), rowMarks.end(), 0);
        bool any = false;
        for (int c = 0; c < columns_; ++c) {
            const int from = c * kSize, to = std::min(width, from + kSize);
            int x = from;
            while (x < to && !visible(row, x)) ++x;
            if (x == to) continue;
            any = true;
            rowMarks[size_t(c)] = 1;
            // The scan stopped at the first visible texel, so x == from means the tile's left edge
            // is visible; the right edge needs its own test below.
            if (x == from && c > 0) rowMarks[size_t(c - 1)] = 1;
            if (visible(row, to - 1) && c + 1 < columns_) rowMarks[size_t(c + 1)] = 1;
        }
        if (!any) continue;
        const int r = y / kSize, inTile = y % kSize;
        auto markRow = [&](int tileRow) {
            uint8_t* marks = &marks_[size_t(tileRow) * size_t(columns_)];
            for (int c = 0; c < columns_; ++c) marks[c] |= rowMarks[size_t(c)];
        };
        markRow(r);
        // rowMarks already includes the side neighbours, so copying it up or down marks the
        // diagonal ones too.
        if (inTile == 0 && r > 0) markRow(r - 1);
        if (inTile == kSize - 1 && r + 1 < rows_) markRow(r + 1);
    }
}

// True with an empty out means the area holds nothing visible; false means out is empty because
// the area is not to be cut.
bool VisibleTiles::cover(const Box& area, bool merged, std::vector<Box>& out) const {
    out.clear();
    if (columns_ == 0 || area.x1 <= area.x0 || area.y1 <= area.y0) return false;
    const auto tile = [](float texel, int count, bool up) {
        const float t = texel / float(kSize);
        return std::clamp(int(up ? std::ceil(t) : std::floor(t)), 0, count);
    };
    // Low edges round down and high edges up, so partly touched tiles are included: 0.5 to 2.2
    // tiles gives columns 0 up to, not including, 3. An area outside the picture clamps to no
    // tiles and fails the count below.
    const int c0 = tile(area.x0, columns_, false), c1 = tile(area.x1, columns_, true);
    const int r0 = tile(area.y0, rows_, false), r1 = tile(area.y1, rows_, true);
    const int total = (c1 - c0) * (r1 - r0);
    if (total < kFewestTiles) return false;
    int marked = 0;
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) marked += isMarked(c, r);
    if (float(marked) > kMostMarked * float(total)) return false;

    // Outer edges keep the area's exact coordinates and inner ones fall on tile borders, so boxes
    // never reach outside the area and neighbours share an edge exactly.
    const auto x = [&](int c) { return c == c0 ? area.x0 : c == c1 ? area.x1 : float(c * kSize); };
    const auto y = [&](int r) { return r == r0 ? area.y0 : r == r1 ? area.y1 : float(r * kSize); };
    if (!merged) {
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c)
                if (isMarked(c, r)) out.push_back({x(c), y(r), x(c + 1), y(r + 1)});
        return true;
    }
    // Runs still growing downwards: first and last column + 1, and the row they started on.
    struct Run {
        int from, to, startRow;
    };
    std::vector<Run> open, next;
    // Goes one row past the end: at r1 no runs are collected, so every run still open is closed
    // and written out.
    for (int r = r0; r <= r1; ++r) {
        next.clear();
        for (int c = c0; r < r1 && c < c1;) {
            if (!isMarked(c, r)) {
                ++c;
                continue;
            }
            const int from = c;
            while (c < c1 && isMarked(c, r)) ++c;
            // A run continues only if its columns match exactly. Columns 1 and 2 marked in two
            // rows make one box two rows high; if the second row marks only column 1, the first
            // box closes and a new one starts.
            const auto same = std::find_if(open.begin(), open.end(),
                                           [&](const Run& o) { return o.from == from && o.to == c; });
            next.push_back({from, c, same == open.end() ? r : same->startRow});
        }
        for (const Run& o : open) {
            const bool goesOn = std::any_of(next.begin(), next.end(), [&](const Run& n) {
                return n.from == o.from && n.to == o.to && n.startRow == o.startRow;
            });
            if (!goesOn) out.push_back({x(o.from), y(o.startRow), x(o.to), y(r)});
        }
        std::swap(open, next);
    }
    return true;
}

}  // namespace bb
