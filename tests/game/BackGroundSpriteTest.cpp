/*
 * Exercises scenery layers that scroll endlessly by leapfrogging two copies of one picture, and
 * the manager that moves a stack of them. A layer's speed ratio multiplies the step given to
 * move(), and its sign decides where the second copy waits. The scrolling tests call move() many
 * times and check after each step that the two copies still cover the picture area. The others
 * cover layers with one copy or none, the self-move flag, and LayerManager passing one step on to
 * its children.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/scene/Sprite.h"
#include "game/battle/BackGroundSprite.h"
#include "game/battle/LayerManager.h"

using namespace bb;

namespace {

// 640 × 1136, the size of every scenery picture.
constexpr const char* kPicture = "bg_highway_way.png";
constexpr float kWidth = 640, kHeight = 1136;

// True when the two copies together cover the whole picture area with no hole.
bool coversHorizontally(const BackGroundSprite& layer) {
    // Which copy is on the left changes as they leapfrog, so the test sorts them first. Copies at
    // -10 and 630 pass: the left one starts at or before 0, they are no more than 640 apart, and
    // the right one reaches the far edge. The 0.001 absorbs float rounding.
    const float a = layer.getBg1()->getPositionX(), b = layer.getBg2()->getPositionX();
    const float left = std::min(a, b), right = std::max(a, b);
    return left <= 0.001f && right - left <= kWidth + 0.001f && right + kWidth >= kWidth - 0.001f;
}

bool coversVertically(const BackGroundSprite& layer) {
    const float a = layer.getBg1()->getPositionY(), b = layer.getBg2()->getPositionY();
    const float low = std::min(a, b), high = std::max(a, b);
    return low <= 0.001f && high - low <= kHeight + 0.001f && high + kHeight >= kHeight - 0.001f;
}

}  // namespace

TEST(BackGroundSprite, SecondCopyWaitsWhereTheScrollingWillUncoverTheScreen) {
    // A non-zero rx decides alone: the second copy waits at +640 or -640 by its sign, as the {0.5,
    // -1} row shows. With rx 0 it waits below at -1136, except that a negative ry gives no second
    // copy.
    const struct {
        double rx, ry;
        std::optional<Vec2> second;
    } kCases[] = {
        {0.5, 0, Vec2{kWidth, 0}},  {0.01, 0, Vec2{kWidth, 0}},  {-0.2, 0, Vec2{-kWidth, 0}},
        {0, 0, Vec2{0, -kHeight}},  {0, 0.3, Vec2{0, -kHeight}}, {0, -0.3, std::nullopt},
        {0.5, -1, Vec2{kWidth, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.rx) + ", " + std::to_string(c.ry));
        const auto layer = BackGroundSprite::create(kPicture, c.rx, c.ry, false);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(layer->getSpeedRatio(), Vec2(static_cast<float>(c.rx), static_cast<float>(c.ry)));
        ASSERT_NE(layer->getBg1(), nullptr);
        EXPECT_EQ(layer->getBg1()->getPosition(), Vec2(0, 0));
        EXPECT_EQ(layer->getBg1()->getContentSize(), Size(kWidth, kHeight));
        if (c.second) {
            ASSERT_NE(layer->getBg2(), nullptr);
            EXPECT_EQ(layer->getBg2()->getPosition(), *c.second);
            EXPECT_EQ(layer->getBg2()->getAnchorPoint(), Vec2(0, 0));
        } else {
            EXPECT_EQ(layer->getBg2(), nullptr);
            EXPECT_EQ(layer->getChildrenCount(), 1u);
        }
    }
}

TEST(BackGroundSprite, ScrollingAcrossMoreThanOnePictureNeverShowsAGap) {
    // The battle moves its scenery by (-20, 20) a step; other steps check uneven sizes
    // and the opposite direction.
    const struct {
        double rx;
        float dx;
    } kCases[] = {{0.5, -20}, {0.1, -20},  {0.01, -20}, {0.37, -20},
                  {0.5, 20},  {-0.5, -20}, {-0.3, 17},  {1.0, -700}};
    for (const auto& c : kCases) {
        SCOPED_TRACE("rx " + std::to_string(c.rx) + " dx " + std::to_string(c.dx));
        const auto layer = BackGroundSprite::create(kPicture, c.rx, 0, false);
        const float step = std::fabs(c.dx * static_cast<float>(c.rx));
        // Enough steps to travel two and a half pictures, so the copies trade places more than
        // once. A ratio of 0.5 with dx -20 moves 10 a step and needs 160 steps. The -700 row takes
        // 3, each longer than the 640 wide picture.
        const int steps = static_cast<int>(std::ceil(2.5f * kWidth / step));
        for (int i = 0; i < steps; ++i) {
            layer->move(c.dx, 20);
            ASSERT_TRUE(coversHorizontally(*layer)) << "step " << i << ": " << layer->getBg1()->getPositionX()
                                                    << " / " << layer->getBg2()->getPositionX();
            ASSERT_EQ(layer->getBg1()->getPositionY(), 0.0f) << "no vertical ratio, no vertical move";
        }
    }
}

TEST(BackGroundSprite, RisingLayerPutsTheCopyThatLeftTheTopBackBelow) {
    const auto layer = BackGroundSprite::create(kPicture, 0, 1, false);
    Sprite* first = layer->getBg1();
    // 200 steps of 20 make 4000, which is 3.5 picture heights of 1136. The copies therefore swap
    // three times, and the odd count is what lets the check on first below tell that a swap took
    // place.
    for (int i = 0; i < 200; ++i) {
        layer->move(-20, 20);
        ASSERT_TRUE(coversVertically(*layer)) << "step " << i;
        EXPECT_LE(layer->getBg1()->getPositionY(), BackGroundSprite::kDesignHeight);
    }
    EXPECT_NE(layer->getBg1(), first) << "the copies have swapped roles";
    EXPECT_EQ(layer->getBg1()->getPositionX(), 0.0f);
}

TEST(BackGroundSprite, AnEmptyLayerIgnoresMoves) {
    // The second layer has a ratio and self-move on, so it would shift by (-10, 10) if a missing
    // picture did not stop the move.
    for (const auto& layer : {BackGroundSprite::create(), BackGroundSprite::create("", 0.5, 0.5, true)}) {
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getBg1(), nullptr);
        EXPECT_EQ(layer->getBg2(), nullptr);
        layer->setPosition(5, 6);
        layer->move(-20, 20);
        EXPECT_EQ(layer->getPosition(), Vec2(5, 6));
        EXPECT_EQ(layer->getChildrenCount(), 0u);
    }
}

TEST(BackGroundSprite, ALayerWithOneCopyMovesItAndSkipsTheLeapfrog) {
    const auto layer = BackGroundSprite::create(kPicture, 0, -0.5, false);
    ASSERT_EQ(layer->getBg2(), nullptr);
    // 100 steps of 20 x -0.5 add up to -1000. The lone picture just keeps sinking and is not put
    // back.
    for (int i = 0; i < 100; ++i) layer->move(-20, 20);
    EXPECT_EQ(layer->getBg1()->getPosition(), Vec2(0, -1000));
}

TEST(BackGroundSprite, SelfMoveAlsoCarriesTheLayerNode) {
    const auto moving = BackGroundSprite::create(kPicture, 0.5, 0.25, true);
    const auto still = BackGroundSprite::create(kPicture, 0.5, 0.25, false);
    for (const auto& layer : {moving, still}) {
        layer->setPosition(100, 50);
        // The step becomes (-20 x 0.5, 20 x 0.25) = (-10, 5), which takes the self-moving node
        // from (100, 50) to (90, 55). Its picture also moves by the same amount inside the node,
        // so the two shifts add up on the screen.
        layer->move(-20, 20);
    }
    EXPECT_EQ(moving->getPosition(), Vec2(90, 55));
    EXPECT_EQ(still->getPosition(), Vec2(100, 50));
    EXPECT_TRUE(moving->getSelfMove());
    EXPECT_EQ(moving->getBg1()->getPositionY(), 5.0f);
}

TEST(LayerManager, AddsLayersInOrderAndMovesEachByItsOwnRatio) {
    const auto manager = LayerManager::create();
    EXPECT_EQ(manager->getAnchorPoint(), Vec2(0, 0));
    const struct {
        double rx;
        int tag;
    } kLayers[] = {{0, 1}, {0.01, 2}, {0.2, 4}, {0.5, 5}};
    for (const auto& l : kLayers)
        manager->addLayer(BackGroundSprite::create(kPicture, l.rx, 0, false), l.tag, {0, 7});
    manager->addLayer(BackGroundSprite::create(), 100, {3, 4});
    // Something that is not a layer must not stop the others.
    manager->addChild(Sprite::create());

    manager->move(-20, 20);

    const auto& children = manager->getChildren();
    // Four scrolling layers, the empty one and the plain sprite. Children keep the order they were
    // added in, which is why index i below matches kLayers[i].
    ASSERT_EQ(children.size(), 6u);
    for (size_t i = 0; i < std::size(kLayers); ++i) {
        auto* layer = dynamic_cast<BackGroundSprite*>(children[i].get());
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getTag(), kLayers[i].tag);
        EXPECT_EQ(layer->getPosition(), Vec2(0, 7));
        EXPECT_EQ(manager->getChildByTag(kLayers[i].tag), layer);
        const float moved = -20 * static_cast<float>(kLayers[i].rx);
        const float a = layer->getBg1()->getPositionX(), b = layer->getBg2()->getPositionX();
        // The leading copy has the smaller x: with rx 0.5 the copies stand at -10 and 630. With rx
        // 0 the second copy waits below, so both x values stay 0.
        EXPECT_NEAR(std::min(a, b), moved, 1e-4) << "tag " << kLayers[i].tag;
    }
    EXPECT_EQ(manager->getChildByTag(100)->getPosition(), Vec2(3, 4));
}
