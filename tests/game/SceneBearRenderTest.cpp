// The bear screen drawn off screen: the status window and the stamp window on a stamp never
// owned. The frames are kept as renders/bear-status.png and renders/bear-stamp.png.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneBearFixture.h"
#include "support/OffscreenFrame.h"

namespace bb::test {
namespace {

class BearRender : public SceneBearTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.open()) << "no off-screen renderer";
        SceneBearTest::SetUp();
    }
    void TearDown() override {
        view.close();
        SceneBearTest::TearDown();
    }
    static int brightness(Color4B c) { return OffscreenFrame::brightness(c); }

    OffscreenFrame view;
};

TEST_F(BearRender, StatusWindowShowsTheBarsOnWhite) {
    open();
    const Image frame = view.next();
    ASSERT_FALSE(frame.empty());
    OffscreenFrame::keep(frame, "bear-status.png");
    // Between two stamp slots and between two ally slots the bars are plain white.
    EXPECT_GT(brightness(view.at(frame, {160, 430})), 240);
    EXPECT_GT(brightness(view.at(frame, {210, 220})), 240);
}

TEST_F(BearRender, AStampNeverOwnedShowsTheGreyPadlockCard) {
    const size_t pick = firstUnequipped();
    own(pick, 0);
    open();
    tapStampSlot(0);
    tapCatalogue(pick);
    const Image frame = view.next();
    ASSERT_FALSE(frame.empty());
    OffscreenFrame::keep(frame, "bear-stamp.png");
    // The padlock's grey body, where a black silhouette used to be: light, and without colour.
    const Color4B c = view.at(frame, {320, 568 + 180});
    EXPECT_GT(brightness(c), 150);
    EXPECT_LT(brightness(c), 235);
    EXPECT_LT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 40);
}

}  // namespace
}  // namespace bb::test
