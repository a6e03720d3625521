// The menu's frame: the sliding story and event windows, the event cards, the coming-soon notice
// and the ways back home.
#include <gtest/gtest.h>

#include "SceneMenuFixture.h"

namespace bb::test {
namespace {

using MenuWindows = SceneMenuTest;

// Button centres in design coordinates, used as tap targets throughout. The first test compares
// them with the real buttons, so a moved button shows up there and not only as taps that miss.
constexpr Vec2 kStoryButton{105, 50};
constexpr Vec2 kEventButton{535, 50};
constexpr Vec2 kBackButton{320, 50};

// Reads the title from the running scene each time. The menu must be running, as the result of the
// cast is used without a check.
std::string headerTitle() {
    const Scene* scene = Director::getInstance()->getRunningScene();
    const auto* m = dynamic_cast<const SC_Menu*>(scene->getChildren().at(1).get());
    return m->getSpHeader()->getTxTitle()->getString();
}

TEST_F(MenuWindows, TheBarHoldsStoryBackAndEventUnderTheHeader) {
    open();
    SC_Menu* m = menu();
    EXPECT_EQ(m->getName(), "SC_Menu");
    EXPECT_EQ(m->getSpBase()->getContentSize(), (Size{640, 1136}));
    EXPECT_EQ(m->getBaseMa()->getContentSize(), (Size{640, 100}));
    const Rect bar = worldBox(m->getBaseMa());
    EXPECT_EQ(bar.origin.y, 0);  // on the bottom edge
    struct Expect {
        Button* button;
        const char* title;
        Vec2 onScreen;
    };
    // The button reached through getBtnEnemy is the way back home: it sits in the middle, has no
    // title and shows the back picture.
    for (const Expect& e :
         {Expect{m->getBtnMission(), "STORY", kStoryButton}, Expect{m->getBtnEnemy(), "", kBackButton},
          Expect{m->getBtnEvent(), "EVENT", kEventButton}}) {
        ASSERT_TRUE(e.button);
        EXPECT_EQ(e.button->getParent(), m->getBaseMa());
        EXPECT_EQ(e.button->getTitleText(), e.title);
        EXPECT_EQ(e.button->getTitleFontSize(), 40);
        EXPECT_EQ(centreOf(e.button), e.onScreen);
        // On the bar, not hanging below it.
        const Rect box = worldBox(e.button);
        EXPECT_GE(box.origin.y, bar.origin.y) << e.title;
        EXPECT_LE(box.getMaxY(), bar.getMaxY()) << e.title;
    }
    EXPECT_EQ(pictureOf(m->getBtnMission()), "btn_red.png");
    EXPECT_EQ(pictureOf(m->getBtnEnemy()), "btn_back.png");
}

TEST_F(MenuWindows, StoryAndEventSlideInFromTheLeftAndOutToTheRight) {
    // Started by hand, because the fixture's open() would run past the slide that is measured
    // here.
    Director::getInstance()->runWithScene(SceneRegistry::create("SC_Menu"));
    // A step of no time brings the scene up while leaving the whole slide still to run.
    step(0);
    SC_Menu* m = menu();
    Node* story = m->getWindowMission();
    Node* event = m->getWindowEvent();
    EXPECT_EQ(m->getWindowCurrnet(), story);
    EXPECT_EQ(headerTitle(), "ストーリー");
    EXPECT_EQ(event->getPosition(), SC_Menu::kWindowHidden);
    step(0.15f);
    EXPECT_NEAR(story->getPositionX(), 0, 1);  // halfway in
    step(0.2f);
    EXPECT_EQ(story->getPosition(), SC_Menu::kWindowShown);

    tap(kEventButton);
    step(0.15f);
    // Halfway through, the windows are 640 apart, one full screen width, so one leaves as the
    // other enters without overlapping.
    EXPECT_NEAR(story->getPositionX(), 640, 1);
    EXPECT_NEAR(event->getPositionX(), 0, 1);
    step(0.2f);
    EXPECT_EQ(m->getWindowCurrnet(), event);
    EXPECT_EQ(headerTitle(), "チャレンジイベント");
    EXPECT_EQ(story->getPosition(), SC_Menu::kWindowGone);
    EXPECT_EQ(event->getPosition(), SC_Menu::kWindowShown);

    // The same window again moves nothing.
    tap(kEventButton);
    // Counting the actions right after the tap catches a slide that starts and ends in the same
    // place, which the later position check would miss.
    EXPECT_EQ(event->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(story->getNumberOfRunningActions(), 0u);
    step(0.4f);
    EXPECT_EQ(event->getPosition(), SC_Menu::kWindowShown);

    tap(kStoryButton);
    step(0.35f);
    EXPECT_EQ(m->getWindowCurrnet(), story);
    EXPECT_EQ(headerTitle(), "ストーリー");
    EXPECT_EQ(story->getPosition(), SC_Menu::kWindowShown);
    EXPECT_EQ(event->getPosition(), SC_Menu::kWindowGone);
}

TEST_F(MenuWindows, SwitchingBackMidSlideStillEndsOnTheRestingPlaces) {
    open();
    SC_Menu* m = menu();
    tap(kEventButton);
    // Each slide is cut off after 0.1 s by the next tap, so the windows set out from places
    // between their resting points. The last step is long enough for a whole slide, and both must
    // then stand exactly on their final places.
    step(0.1f);
    tap(kStoryButton);
    step(0.1f);
    tap(kEventButton);
    step(0.5f);
    EXPECT_EQ(m->getWindowEvent()->getPosition(), SC_Menu::kWindowShown);
    EXPECT_EQ(m->getWindowMission()->getPosition(), SC_Menu::kWindowGone);
}

TEST_F(MenuWindows, TheEventCardOpensItsFirstStageAndIsNeverLocked) {
    open();
    tap(kEventButton);
    step(0.4f);
    ListView* list = menu()->getListViewEvent();
    ASSERT_EQ(list->getItems().size(), 1u);
    const Node* card = list->getItem(0);
    EXPECT_EQ(card->getContentSize(), (Size{600, 310}));  // the picture and a strip above it

    // A drag over the card scrolls; it does not choose.
    const Vec2 onCard = centreOf(card);
    drag(onCard, onCard + Vec2{0, 100});
    step(0.5f);
    EXPECT_TRUE(handOvers.empty());

    // Set to another status first, so that Opening can only come from choosing the card.
    gm().setMissionState(MissionStatus::Cleared);
    tap(onCard);
    ASSERT_EQ(handOvers.size(), 1u);
    EXPECT_EQ(handOvers[0].mission, "event01");
    EXPECT_EQ(handOvers[0].stage, "stage01");
    EXPECT_EQ(handOvers[0].state, MissionStatus::Opening);
    // The mission must be the event list's own record, not a copy of it.
    EXPECT_EQ(gm().getMission(), gm().getEventList()[0].get());
}

TEST_F(MenuWindows, ClearingTheLastBossAddsTheComingSoonNoticeAtTheBottom) {
    clearEverything();
    open();
    ListView* list = missionList();
    const Node* last = list->getItems().back().get();
    EXPECT_EQ(last->getContentSize(), (Size{500, 200}));
    const auto buttons = buttonsOf(last);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(pictureOf(buttons[0]), "btn_commingsoon.png");
    EXPECT_EQ(buttons[0]->getTitleText(), "");
    EXPECT_EQ(buttons[0]->getPosition(), (Vec2{300, 100}));

    tap(centreOf(buttons[0]));
    ASSERT_EQ(handOvers.size(), 1u);
    // The notice is handed over as a mission of its own with one story. Its status is StoryOnly
    // where a stage gets Opening, and that is the difference between going home afterwards and
    // going into a battle.
    EXPECT_EQ(handOvers[0].mission, "mission_commingsoon");
    EXPECT_EQ(handOvers[0].stage, "01");
    EXPECT_EQ(handOvers[0].storyOp, "commingsoon");
    EXPECT_EQ(handOvers[0].state, MissionStatus::StoryOnly);
}

TEST_F(MenuWindows, BackAndEscapeLeadHome) {
    // Plain function pointers are enough here because the lambdas capture nothing; what they call
    // is static or at namespace scope.
    struct Way {
        const char* what;
        void (*act)();
    };
    const Way ways[] = {
        {"back button", [] { tap(kBackButton); }},
        {"Escape", [] { dispatcher()->dispatchKey("Escape", true); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // The counter would otherwise carry over from the way before, and a new menu is needed
        // because that way has already left the old one.
        homesOpened = 0;
        open();
        dispatcher()->dispatchKey("Space", true);  // other keys do nothing
        EXPECT_EQ(homesOpened, 0);
        way.act();
        // Checked without a step in between: home must be created while the input is handled, and
        // only once.
        EXPECT_EQ(homesOpened, 1);
        EXPECT_TRUE(handOvers.empty());
    }
}

}  // namespace
}  // namespace bb::test
