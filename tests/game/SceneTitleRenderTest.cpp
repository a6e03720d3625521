// The logo, present and store screens drawn off screen, as a player sees them. The frames are
// kept under <build>/renders/ to be looked at.
#include <gtest/gtest.h>

#include <string>

#include "SceneFlowFixture.h"
#include "game/scenes/SC_Ma.h"
#include "game/scenes/SC_Present.h"
#include "game/scenes/SC_Store.h"
#include "support/OffscreenFrame.h"

namespace bb {
namespace {

class SceneRender : public test::SceneFlowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.open()) << "no off-screen renderer";
        SceneFlowTest::SetUp();
        standIn({"SC_Story", "SC_Title"});
    }
    void TearDown() override {
        screen.close();
        SceneFlowTest::TearDown();
    }

    Image frame(const std::string& keepAs) {
        Image out = screen.next();
        if (!out.empty()) test::OffscreenFrame::keep(out, keepAs);
        return out;
    }
    Color4B at(const Image& image, Vec2 design) const { return screen.at(image, design); }
    static int brightness(Color4B c) { return test::OffscreenFrame::brightness(c); }

    test::OffscreenFrame screen;
};

TEST_F(SceneRender, TheLogoTurnsFromWhiteToRedOnBlack) {
    show(SC_Ma::createScene());
    const Image white = frame("logo-white.png");
    run(1.0f);
    const Image red = frame("logo-red.png");
    ASSERT_FALSE(red.empty());
    EXPECT_LT(brightness(at(red, {20, 20})), 30) << "black around the logo";
    // Somewhere on the logo's stroke the red one differs from the white one.
    int reddened = 0;
    for (float x = 140; x < 500; x += 4) {
        const Color4B before = at(white, {x, 568}), after = at(red, {x, 568});
        reddened += before.g > 200 && after.r > 150 && after.g < 100;
    }
    EXPECT_GT(reddened, 3);
}

TEST_F(SceneRender, ThePresentScreenShowsTheCodeBoxAndTheOkButtonUnderTheHeader) {
    show(SC_Present::createScene(""));
    auto* present = layer<SC_Present>();
    present->getInput()->setText("4649");
    const Image image = frame("present.png");
    ASSERT_FALSE(image.empty());
    // The box's frame is light, its digits dark.
    EXPECT_GT(brightness(at(image, {320, 740})), 150);
    int dark = 0;
    for (float x = 170; x < 470; x += 2) dark += brightness(at(image, {x, 700})) < 80;
    EXPECT_GT(dark, 5) << "the typed digits show in black";
    EXPECT_NE(brightness(at(image, {320, 500})), brightness(at(image, {320, 600}))) << "the OK button";
}

TEST_F(SceneRender, TheStoreScreenListsTheCardsOnWhite) {
    show(SC_Store::createScene(""));
    const Image image = frame("store.png");
    ASSERT_FALSE(image.empty());
    EXPECT_GT(brightness(at(image, {10, 600})), 240) << "white beside the list";
    // Cards stack down from y 1000: the first picture fills 730-950, the second card's white strip 680-730.
    EXPECT_GT(brightness(at(image, {320, 705})), 240) << "the white strip over the second picture";
    EXPECT_LT(brightness(at(image, {590, 840})), 240) << "the first card's picture";
}

}  // namespace
}  // namespace bb
