// From the menu through the real story player: a stage's opening story leads into its battle,
// and the coming-soon notice leads home.
#include <gtest/gtest.h>

#include <vector>

#include "SceneFlowFixture.h"
#include "game/battle/SC_Main.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SC_Menu.h"
#include "game/scenes/SC_Story.h"

namespace bb {
namespace {

class MenuToStory : public test::SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        GameScenes::registerAll();
        // Home is replaced only when nothing is registered under its name, so a home scene that is
        // already there stays in use.
        if (!SceneRegistry::has("SC_Home")) standIn({"SC_Home"});
    }

    void openMenu() {
        show(SceneRegistry::create("SC_Menu"));
        run(SC_Menu::kSlideTime + 0.1f);
        ASSERT_EQ(showing(), "SC_Menu");
    }
    // Gives the buttons in child order, so for a chapter the position in the result is the
    // zero-based stage. The pointers are borrowed from the menu and must not be used once another
    // scene has replaced it.
    static std::vector<Button*> buttonsOfItem(size_t index) {
        std::vector<Button*> out;
        const Node* item = layer<SC_Menu>()->getListViewMission()->getItem(index);
        for (const auto& child : item->getChildren())
            if (auto* b = dynamic_cast<Button*>(child.get())) out.push_back(b);
        return out;
    }
    // Taps through the story until it hands over; the number of pages shown.
    static int readStory() {
        int pages = 0;
        // The first frame lets a pending scene change happen before the name is tested. The limit
        // of 50 pages turns a story that never hands over into a failed check instead of an
        // endless loop.
        for (run(kFrame); showing() == "SC_Story" && pages < 50; ++pages) {
            tapNode(layer<SC_Story>()->getBtnNext());
            run(1.0f);
        }
        return pages;
    }
};

TEST_F(MenuToStory, AStageButtonPlaysTheOpeningStoryAndThenThatStagesBattle) {
    clearStage("mission01", "stage01");
    clearStage("mission01", "stage02");
    // A status left from an earlier battle, which must not keep the chosen stage from playing its
    // opening.
    gm().setMissionState(MissionStatus::Cleared);
    openMenu();
    tapNode(buttonsOfItem(1).at(0));  // the second chapter's first stage
    run(kFrame);
    ASSERT_EQ(showing(), "SC_Story");
    EXPECT_GT(layer<SC_Story>()->getRefStory()->getSceneList().size(), 0u);  // "ms02_op"

    readStory();
    EXPECT_EQ(showing(), "SC_Main");
    EXPECT_EQ(gm().getMission()->getId(), "mission02");
    EXPECT_EQ(gm().getStage()->getId(), "stage01");
}

TEST_F(MenuToStory, TheComingSoonNoticeEndsAtHome) {
    for (const auto& mission : gm().getMissionList())
        for (const auto& stage : mission->getStageList()) gm().setStageClear(*mission, *stage, true);
    openMenu();
    // With every stage cleared the notice is the row after the last chapter, so it is found from
    // the end of the list.
    const size_t last = layer<SC_Menu>()->getListViewMission()->getItems().size() - 1;
    tapNode(buttonsOfItem(last).at(0));
    run(kFrame);
    ASSERT_EQ(showing(), "SC_Story");
    // At least one page must have been tapped through, so going straight home would fail.
    EXPECT_GT(readStory(), 0);
    EXPECT_EQ(showing(), "SC_Home");
}

}  // namespace
}  // namespace bb
