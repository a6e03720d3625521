// The logo, title, story, present and store screens drawn off screen, as a player sees them. The frames are
// kept under <build>/renders/ to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SceneFlowFixture.h"
#include "game/scenes/SC_Ma.h"
#include "game/scenes/SC_Present.h"
#include "game/scenes/SC_Store.h"
#include "game/scenes/SC_Story.h"
#include "game/scenes/SC_Title.h"
#include "support/OffscreenFrame.h"

namespace bb {
namespace {

class SceneRender : public test::SceneFlowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.open()) << "no off-screen renderer";
        SceneFlowTest::SetUp();
        standIn({"SC_Story", "SC_Title", "SC_Home", "SC_Main"});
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

TEST_F(SceneRender, TheTitleDropsItsStartButtonInAfterTheBearAndTheLogo) {
    show(SC_Title::createScene(""));
    const Image early = frame("title-early.png");
    run(1.5f);
    const Image settled = frame("title.png");
    ASSERT_FALSE(settled.empty());
    // The start button is invisible at first and has landed at (500, 280) a second and a half in.
    int changed = 0;
    for (float x = 420; x < 580; x += 4) {
        const Color4B a = at(early, {x, 280}), b = at(settled, {x, 280});
        changed += std::abs(brightness(a) - brightness(b)) > 40;
    }
    EXPECT_GT(changed, 5) << "the start button";
    // The bear jumped in from the lower left: at the end it covers its landing place.
    EXPECT_NE(brightness(at(early, {250, 650})), brightness(at(settled, {250, 650})));
}

TEST_F(SceneRender, AStoryPageShowsItsPictureAboveItsWhiteTextAndTheNextButton) {
    select("mission01", "stage01", MissionStatus::Opening);
    show(SC_Story::createScene(""));
    run(0.5f);  // past any zoom-in of the first page
    const Image page = frame("story.png");
    ASSERT_FALSE(page.empty());
    int lit = 0;
    for (float x = 40; x < 600; x += 8) lit += brightness(at(page, {x, 768})) > 25;
    EXPECT_GT(lit, 60) << "the picture fills its square, edge to edge";
    // The first line of text hangs from y 418 in white on black.
    int white = 0, black = 0;
    for (float x = 60; x < 580; x += 2) {
        const int b = brightness(at(page, {x, 395}));
        white += b > 200;
        black += b < 30;
    }
    EXPECT_GT(white, 10) << "the text";
    EXPECT_GT(black, 50) << "the black behind it";
    EXPECT_LT(brightness(at(page, {320, 60})), 30) << "nothing under the text";
    int orange = 0;
    for (float x = 490; x < 610; x += 4) {
        const Color4B c = at(page, {x, 120});
        orange += c.r > 200 && c.b < 120;
    }
    EXPECT_GT(orange, 5) << "the next button";
}

}  // namespace
}  // namespace bb
