// The coarse map of where a picture can show, and the boxes a quad is cut into from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/Image.h"
#include "engine/core/VisibleTiles.h"

using namespace bb;

namespace {

using Tiles = std::set<std::pair<int, int>>;  // (column, row)

constexpr int T = VisibleTiles::kSize;

VisibleTiles mapOf(const Image& img) { return VisibleTiles(img.data(), img.width(), img.height()); }

Tiles marked(const VisibleTiles& tiles) {
    Tiles out;
    for (int r = 0; r < tiles.getRows(); ++r)
        for (int c = 0; c < tiles.getColumns(); ++c)
            if (tiles.isMarked(c, r)) out.insert({c, r});
    return out;
}

TEST(VisibleTiles, AVisibleTexelMarksItsTileAndTheNeighboursWhoseFilteringReachesIt) {
    struct Case {
        int x, y;
        Tiles expected;
    };
    const Case cases[] = {
        {40, 40, {{1, 1}}},
        {T - 1, 40, {{0, 1}, {1, 1}}},                     // last column of a tile
        {2 * T, 40, {{1, 1}, {2, 1}}},                     // first column
        {T, 2 * T - 1, {{0, 1}, {1, 1}, {0, 2}, {1, 2}}},  // a corner reaches diagonally
        {3 * T - 1, 3 * T - 1, {{2, 2}}},                  // the picture's edge has no neighbour
        {5, 0, {{0, 0}}},
    };
    for (const Case& c : cases) {
        Image img(3 * T, 3 * T, Color4B{255, 255, 255, 0});
        img.setPixel(c.x, c.y, Color4B{0, 0, 0, 1});
        EXPECT_EQ(marked(mapOf(img)), c.expected) << c.x << "," << c.y;
    }
    // Too small to be worth cutting: no map at all.
    EXPECT_EQ(mapOf(Image(T, 3 * T, Color4B{0, 0, 0, 0})).getColumns(), 0);
}

TEST(VisibleTiles, CoverIsTheMarkedPartOfTheAreaInFewDisjointBoxes) {
    // 4 × 4 tiles: the left column and a 2 × 2 block on the right.
    Image img(4 * T, 4 * T, Color4B{255, 255, 255, 0});
    for (int y = 0; y < 4 * T; ++y) img.setPixel(3, y, Color4B{0, 0, 0, 255});
    for (int y = T + 4; y < 3 * T - 4; ++y)
        for (int x = 2 * T + 4; x < 4 * T - 4; ++x) img.setPixel(x, y, Color4B{0, 0, 0, 255});
    const VisibleTiles tiles = mapOf(img);
    std::vector<VisibleTiles::Box> boxes;

    const VisibleTiles::Box area{1.5f, 10.25f, 4 * T - 0.5f, 4 * T};
    ASSERT_TRUE(tiles.cover(area, true, boxes));
    ASSERT_EQ(boxes.size(), 2u);
    std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.x0 < b.x0; });
    // The column runs the area's whole height, its sides on the area's own sides exactly.
    EXPECT_EQ(boxes[0].x0, area.x0);
    EXPECT_EQ(boxes[0].y0, area.y0);
    EXPECT_EQ(boxes[0].x1, float(T));
    EXPECT_EQ(boxes[0].y1, area.y1);
    EXPECT_EQ(boxes[1].x0, float(2 * T));
    EXPECT_EQ(boxes[1].y0, float(T));
    EXPECT_EQ(boxes[1].x1, area.x1);
    EXPECT_EQ(boxes[1].y1, float(3 * T));

    // Unmerged, the same area in whole tiles.
    const auto areaOf = [](const std::vector<VisibleTiles::Box>& all) {
        double sum = 0;
        for (const auto& b : all) sum += double(b.x1 - b.x0) * double(b.y1 - b.y0);
        return sum;
    };
    const double merged = areaOf(boxes);
    ASSERT_TRUE(tiles.cover(area, false, boxes));
    EXPECT_EQ(boxes.size(), 8u);
    EXPECT_EQ(areaOf(boxes), merged);

    // An area over the block alone is mostly marked, one over a single tile too small: drawn whole.
    EXPECT_FALSE(tiles.cover({2 * T, T, 4 * T, 3 * T}, true, boxes));
    EXPECT_FALSE(tiles.cover({T, T, 2 * T, 2 * T}, true, boxes));
    // Over only unmarked tiles nothing is left to draw.
    EXPECT_TRUE(tiles.cover({T, 0, 2 * T, 4 * T}, true, boxes));
    EXPECT_TRUE(boxes.empty());
    // Never measured: never cut.
    EXPECT_FALSE(VisibleTiles().cover(area, true, boxes));
}

}  // namespace
