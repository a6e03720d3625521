// The story window: chapters and their stage grids, unlocked one stage at a time as clears are
// saved, and the stage buttons handing the chosen stage to the story player.
#include <gtest/gtest.h>

#include "SceneMenuFixture.h"
#include "engine/base/Log.h"
#include "game/data/MissionFactory.h"

namespace bb::test {
namespace {

using StoryWindow = SceneMenuTest;

// One save and the menu it must give. Missions past the end of the cleared list have no clears,
// and the length of the shown list is also the number of chapters expected.
struct UnlockCase {
    const char* what;
    std::vector<size_t> cleared;  // stages saved as cleared, per mission in list order
    std::vector<size_t> shown;    // stage buttons per chapter listed
    bool comingSoon;
};

// A listed chapter shows its cleared stages plus one, up to its full number: 4 of 5 cleared shows
// 5, and 5 of 5 still shows 5. The first two chapters are there from the start; from the second
// on, the next chapter appears only once the boss before it is beaten. So {2, 0, 5} lists two
// chapters although the third has clears.
const UnlockCase kUnlockCases[] = {
    {"fresh game", {}, {1, 1}, false},
    {"first stage cleared", {1}, {2, 1}, false},
    {"first chapter cleared", {2}, {2, 1}, false},
    {"second chapter goes on while the first waits", {0, 1}, {1, 2}, false},
    {"second chapter up to its boss", {2, 4}, {2, 5}, false},
    {"second boss beaten opens the third chapter", {2, 5}, {2, 5, 1}, false},
    {"a later chapter's clears stay hidden behind an unbeaten boss", {2, 0, 5}, {2, 1}, false},
    {"fourth boss beaten", {2, 5, 5, 6}, {2, 5, 5, 6, 1}, false},
    {"last boss still standing", {2, 5, 5, 6, 6}, {2, 5, 5, 6, 7}, false},
    {"everything cleared", {2, 5, 5, 6, 7}, {2, 5, 5, 6, 7}, true},
};

TEST_F(StoryWindow, StagesUnlockOneAtATimeAsClearsAreSaved) {
    for (const UnlockCase& c : kUnlockCases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own store, or clears from the row before would unlock more. The
        // clears go through the manager into that store, and reopening then reads them back with a
        // new manager.
        freshStore();
        for (size_t i = 0; i < c.cleared.size(); ++i) clearStages(i, c.cleared[i]);
        reopen();
        EXPECT_EQ(stagesShown(), c.shown);
        const auto& items = missionList()->getItems();
        // The chapter list leaves out rows that are not sprites, so the difference in size is the
        // number of notice rows.
        EXPECT_EQ(items.size() - chapters().size(), c.comingSoon ? 1u : 0u);

        // Cleared stages stand still in colour; the one to play next blinks as a silhouette.
        for (size_t chapter = 0; chapter < c.shown.size(); ++chapter) {
            // Chapters can be listed without an entry in the cleared list, as both are in a fresh
            // game; they count as having no clears.
            const size_t done = chapter < c.cleared.size() ? c.cleared[chapter] : 0;
            const auto buttons = stageButtons(chapter);
            for (size_t j = 0; j < buttons.size(); ++j) {
                // Buttons stop one past the clears, so this holds for at most the last one. With 3
                // cleared, index 3 is next; in a finished chapter no index reaches the count.
                const bool next = j >= done;
                EXPECT_EQ(blinking(buttons[j]), next) << "chapter " << chapter << " stage " << j;
                EXPECT_EQ(stageIcon(buttons[j])->getColor(), next ? Color3B::black() : Color3B::white());
            }
        }
    }
}

// After the jump to the newest chapter, its newest stage (and the coming-soon button, once there)
// is whole between the bottom bar and the header, on every save of the table.
TEST_F(StoryWindow, TheNewestStageIsInViewAboveTheBar) {
    for (const UnlockCase& c : kUnlockCases) {
        SCOPED_TRACE(c.what);
        freshStore();
        for (size_t i = 0; i < c.cleared.size(); ++i) clearStages(i, c.cleared[i]);
        reopen();
        // Inside the list's own (clipped) box too.
        const Rect list = worldBox(missionList());
        // The visible strip is bounded by whichever edge cuts in further: the higher of the bar's
        // top and the list's bottom, and below it the lower of the header's bottom and the list's
        // top.
        const float barTop = std::max(worldBox(menu()->getBaseMa()).getMaxY(), list.getMinY());
        const float headerBottom = std::min(worldBox(menu()->getSpHeader()).getMinY(), list.getMaxY());
        // The last button of the last chapter is the newest stage, since both chapters and stages
        // are listed in play order.
        std::vector<const Node*> newest{stageButtons(c.shown.size() - 1).back()};
        if (c.comingSoon) newest.push_back(buttonsOf(missionList()->getItems().back().get()).at(0));
        for (const Node* node : newest) {
            const Rect box = worldBox(node);
            EXPECT_GE(box.getMinY(), barTop);
            EXPECT_LE(box.getMaxY(), headerBottom);
        }
    }
}

TEST_F(StoryWindow, ChapterTitlesCountFromOneWithTheMissionNames) {
    // Two and five clears finish the first two chapters, which brings up the third and gives three
    // titles to compare.
    clearStages(0, 2);
    clearStages(1, 5);
    open();
    const char* expected[] = {"1章  クマ　ミーツ　マ", "2章  水辺のマたち", "3章  南の国のマ"};
    // Stops here on a wrong count, because looking up a missing chapter below would throw.
    ASSERT_EQ(chapters().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Label* title = chapterTitle(i);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->getString(), expected[i]);
        EXPECT_EQ(title->getFontSize(), 32);
        EXPECT_EQ(title->getTextColor(), (Color4B{100, 100, 100, 255}));
        EXPECT_EQ(title->getAnchorPoint(), (Vec2{0, 1}));
    }
}

// A mission made up for the layout: n stages of the given levels, all but the last cleared so
// that every one is shown.
RefPtr<RefMission> madeUpMission(const std::vector<int>& levels) {
    auto mission = RefMission::create();
    mission->setId("mission_layout");
    mission->setName("レイアウト");
    StageList stages;
    // Ids count from one with two digits, so the third level becomes stage03.
    for (size_t j = 0; j < levels.size(); ++j)
        stages.push_back(MissionFactory::getInstance()->createStage(formatString("stage%02zu", j + 1), "", "",
                                                                    "chara_mappo.png", levels[j], 180, 0));
    mission->setStageList(stages);
    return mission;
}

// The levels give both the number of stages and their pictures; the height is what the chapter box
// must grow to.
struct GridCase {
    std::vector<int> levels;
    float height;
};

// A row holds four stages and each further row adds 150 to the base height of 220: one to four
// stages give 220, five to eight give 370 and nine give 520. The levels 0 and 99 try values that
// have no picture of their own.
const GridCase kGridCases[] = {
    {{1}, 220},
    {{1, 2, 3, 3}, 220},
    {{1, 2, 3, 0, 1}, 370},
    {{2, 2, 2, 2, 2, 2, 2, 2}, 370},
    {{1, 1, 1, 1, 1, 1, 1, 1, 99}, 520},
};

TEST_F(StoryWindow, StagesFillRowsOfFourGoingDownWithTheLastOneTheBoss) {
    for (const GridCase& c : kGridCases) {
        SCOPED_TRACE(c.levels.size());
        auto mission = madeUpMission(c.levels);
        const StageList stages = mission->getStageList();
        // Writing the bound as j + 1 < size avoids subtracting from an unsigned size, which would
        // wrap round for an empty list.
        for (size_t j = 0; j + 1 < stages.size(); ++j) gm().setStageClear(*mission, *stages[j], true);
        gm().setMissionList({mission});
        // Opened without reloading, because a new manager would not hold the made-up mission list.
        open();

        ASSERT_EQ(chapters().size(), 1u);
        const Node* chapter = chapters()[0];
        EXPECT_EQ(chapter->getContentSize(), (Size{500, c.height}));
        EXPECT_EQ(chapterTitle(0)->getPosition(), (Vec2{25, c.height}));
        // Positions count up from the bottom of the box, so the top row is raised by the height
        // that the further rows add.
        const float b = c.height - 220;
        const auto buttons = stageButtons(0);
        ASSERT_EQ(buttons.size(), stages.size());
        for (size_t j = 0; j < buttons.size(); ++j) {
            // The title depends on the place alone: a single stage is already the boss, whatever
            // its level. The picture depends on the level alone.
            const bool last = j + 1 == buttons.size();
            EXPECT_EQ(buttons[j]->getTitleText(), last ? "BOSS" : std::to_string(j + 1));
            EXPECT_EQ(buttons[j]->getTitleFontSize(), 42);
            EXPECT_EQ(buttons[j]->getTitleColor(), Color3B::white());
            // With nine stages b is 300. Index 5 is in column 1 of row 1, at x 240 and y 300 - 150
            // + 90 = 240; index 8 starts row 2 at x 100 and y 90. The division of j by 4 must stay
            // an integer one to give the row.
            const float x = float(j % 4) * 140 + 100, y = b - float(j / 4) * 150 + 90;
            EXPECT_EQ(buttons[j]->getPosition(), (Vec2{x, y})) << "stage " << j;
            const int level = c.levels[j];
            EXPECT_EQ(pictureOf(buttons[j]), level == 2   ? "stage_icon_normal.png"
                                             : level == 3 ? "stage_icon_boss.png"
                                                          : "stage_icon_easy.png");
        }
    }
}

TEST_F(StoryWindow, TheStageIconIsClippedToTheRoundMaskOnTheButton) {
    open();
    const Button* button = stageButtons(0).at(0);
    const Sprite* icon = stageIcon(button);
    ASSERT_TRUE(icon);
    EXPECT_EQ(fileName(icon), "chara_mappo.png");
    EXPECT_EQ(icon->getScale(), 0.5f);
    const auto* clip = dynamic_cast<const ClippingNode*>(icon->getParent());
    ASSERT_TRUE(clip);
    EXPECT_EQ(fileName(dynamic_cast<const Sprite*>(clip->getStencil())), "stage_icon_clip.png");
    EXPECT_FALSE(clip->isInverted());
    EXPECT_EQ(clip->getAlphaThreshold(), 0);
    EXPECT_EQ(clip->getPosition(), (Vec2{75, 75}));
    // Together with the icon's own 0.5 this draws the picture at 0.375 of its size within the
    // button.
    EXPECT_EQ(clip->getScale(), 0.75f);
    EXPECT_EQ(clip->getAnchorPoint(), (Vec2{0.5f, 0.5f}));

    // The blink (0.4 s in: fading back in) fades the picture with the button.
    EXPECT_LT(button->getDisplayedOpacity(), 200);
    // The displayed value includes the fades of the parents, so equality shows that the blink
    // passes through the clipping node to the picture.
    EXPECT_EQ(icon->getDisplayedOpacity(), button->getDisplayedOpacity());
}

// Chapter and stage are zero-based positions in the menu, while the two ids are what the game
// manager must hold after the tap.
struct HandOverCase {
    const char* what;
    std::vector<size_t> cleared;
    size_t chapter, stage;
    const char* mission;
    const char* stageId;
};

const HandOverCase kHandOverCases[] = {
    {"the opening stage of a fresh game", {}, 0, 0, "mission01", "stage01"},
    {"the second chapter's first stage on a fresh game", {}, 1, 0, "mission02", "stage01"},
    {"a cleared stage played again", {2, 3}, 0, 1, "mission01", "stage02"},
    {"the next stage of a chapter", {2, 3}, 1, 3, "mission02", "stage04"},
    {"the last boss", {2, 5, 5, 6, 6}, 4, 6, "mission05", "stage07"},
};

TEST_F(StoryWindow, ReleasingAStageHandsItToTheStoryPlayerBeforeTheStage) {
    for (const HandOverCase& c : kHandOverCases) {
        SCOPED_TRACE(c.what);
        freshStore();
        for (size_t i = 0; i < c.cleared.size(); ++i) clearStages(i, c.cleared[i]);
        reopen();
        // The list of handovers lives as long as the test, so it is emptied for each case to make
        // the count of one meaningful.
        handOvers.clear();
        gm().setMissionState(MissionStatus::Lost);  // left over from an earlier battle

        tapStage(c.chapter, c.stage);
        ASSERT_EQ(handOvers.size(), 1u);
        EXPECT_EQ(handOvers[0].mission, c.mission);
        EXPECT_EQ(handOvers[0].stage, c.stageId);
        EXPECT_EQ(handOvers[0].state, MissionStatus::Opening);
        // The story player gets the catalogue's own records, stories included.
        EXPECT_EQ(gm().getMission(), gm().getMissionList()[c.chapter].get());
        EXPECT_EQ(gm().getStage()->getStoryOp(), gm().getMission()->getStageList()[c.stage]->getStoryOp());
    }
}

TEST_F(StoryWindow, ALockedStageIsNotThereToTap) {
    open();
    // Where the first chapter's second stage and the third chapter would stand.
    const Node* first = chapters()[0];
    // The grid place of index 1 in a one-row box: x 140 + 100 and y 90.
    const Vec2 secondStage = first->convertToWorldSpace({240, 90});
    const Node* second = chapters()[1];
    // A negative y lies below the second chapter's box, where a following chapter would be drawn.
    const Vec2 thirdChapter = second->convertToWorldSpace({100, -130});
    for (const Vec2 p : {secondStage, thirdChapter}) {
        tap(p);
        // One frame gives a wrongly started scene change time to happen before the menu is looked
        // for.
        step(1.0f / 60);
        EXPECT_TRUE(handOvers.empty()) << p.x << "," << p.y;
        EXPECT_EQ(gm().getMission(), nullptr);
        ASSERT_TRUE(menu()) << "the menu was left";
    }
}

TEST_F(StoryWindow, DraggingTheListFromAStageScrollsWithoutChoosingIt) {
    // Five full chapters make the list longer than its window; without that there would be nothing
    // to scroll.
    clearEverything();
    open();
    ListView* list = missionList();
    // The newest chapter is in view at first: the list sits at its far end.
    ASSERT_GT(list->getMaxScrollOffset(), 0);
    EXPECT_EQ(list->getScrollOffset(), list->getMaxScrollOffset());

    const Vec2 from = centreOf(stageButtons(4).at(0));
    // Dragging down by 200 moves the list back towards its start, so the offset falls.
    drag(from, from - Vec2{0, 200});
    // One second of frames lets any movement after the release play out before the offset is read.
    for (int i = 0; i < 60; ++i) step(1.0f / 60);
    EXPECT_TRUE(handOvers.empty());
    EXPECT_LT(list->getScrollOffset(), list->getMaxScrollOffset() - 100);
}

}  // namespace
}  // namespace bb::test
