// The menu drawn off screen, part way through the story and on the event window. The frames are
// kept as renders/menu-story.png and renders/menu-event.png in the build directory.
#include <gtest/gtest.h>

#include "SceneMenuFixture.h"
#include "support/OffscreenFrame.h"

namespace bb::test {
namespace {

class MenuRender : public SceneMenuTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.open()) << "no off-screen renderer";
        SceneMenuTest::SetUp();
    }
    void TearDown() override {
        view.close();
        SceneMenuTest::TearDown();
    }

    // Opens the menu and draws it two whole blink rounds (1.2 s) in, when the blinking stages
    // are at full strength again.
    Image openAndDraw() {
        open();
        step(1.2f - SC_Menu::kSlideTime - 0.1f - 1.0f / 60);
        return view.next();
    }
    Color4B at(const Image& frame, Vec2 design) const { return view.at(frame, design); }
    static int brightness(Color4B c) { return OffscreenFrame::brightness(c); }

    OffscreenFrame view;
};

TEST_F(MenuRender, TheNextStageShowsAsASilhouetteAndClearedOnesInColour) {
    clearStages(0, 2);
    clearStages(1, 2);
    const Image frame = openAndDraw();
    ASSERT_FALSE(frame.empty());
    OffscreenFrame::keep(frame, "menu-story.png");

    // Above the number: the silhouette is black, the cleared stage shows its picture.
    const Button* next = stageButtons(1).at(2);
    const Button* cleared = stageButtons(1).at(1);
    EXPECT_LT(brightness(at(frame, centreOf(next) + Vec2{0, 32})), 30);
    EXPECT_GT(brightness(at(frame, centreOf(cleared) + Vec2{0, 32})), 60);
}

TEST_F(MenuRender, TheStagePictureIsCutToTheRoundMask) {
    // A picture far larger than the button, opaque all over, as the silhouette of the next stage.
    auto mission = RefMission::create();
    mission->setId("mission_clip");
    auto stage = RefStage::create();
    stage->setId("stage01");
    stage->setIconId("bg_menu.png");
    stage->setLevel(1);
    mission->setStageList({stage});
    gm().setMissionList({mission});
    const Image frame = openAndDraw();
    ASSERT_FALSE(frame.empty());

    const Vec2 centre = centreOf(stageButtons(0).at(0));
    EXPECT_LT(brightness(at(frame, centre + Vec2{30, 30})), 30);  // inside the mask: black
    for (const Vec2 corner : {Vec2{50, 50}, Vec2{-50, -50}}) {    // past its rim: the green frame
        const Color4B c = at(frame, centre + corner);
        EXPECT_GT(c.g, 150) << corner.x << "," << corner.y;
        EXPECT_LT(c.r, 120);
    }
}

TEST_F(MenuRender, TheEventWindowShowsTheCardInTheMiddle) {
    open();
    tap({535, 50});
    step(0.4f);
    const Image frame = view.next();
    ASSERT_FALSE(frame.empty());
    OffscreenFrame::keep(frame, "menu-event.png");
    // The card's picture is dark purple; the story window's white chapter boxes are gone.
    const Color4B card = at(frame, centreOf(menu()->getListViewEvent()->getItem(0)) + Vec2{-200, 0});
    EXPECT_LT(brightness(card), 120);
}

}  // namespace
}  // namespace bb::test
