// The bear screen drawn off screen: the status window and the stamp window on a stamp never
// owned. The frames are kept as renders/bear-status.png and renders/bear-stamp.png.
#include <gtest/gtest.h>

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

TEST_F(BearRender, AStampNeverOwnedIsASilhouette) {
    const size_t pick = firstUnequipped();
    own(pick, 0);
    open();
    tapStampSlot(0);
    tapCatalogue(pick);
    const Image frame = view.next();
    ASSERT_FALSE(frame.empty());
    OffscreenFrame::keep(frame, "bear-stamp.png");
    EXPECT_LT(brightness(view.at(frame, {320, 568 + 180})), 30);
}

}  // namespace
}  // namespace bb::test
