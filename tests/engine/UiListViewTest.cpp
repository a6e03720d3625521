/*
 * Drives a scrolling list with touches, wheel turns and simulated frames, and checks its layout,
 * offsets and selection events. The offset is the distance scrolled from the top, so dragging a
 * finger up raises it. Because coasting and bouncing advance with the director's steps, the tests
 * run frames between moves and after the release; how long a finger rests before lifting decides
 * between a flick and a plain drag. Other tests put touchable widgets inside or behind the list to
 * see who gets a touch.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "support/TouchDriver.h"

namespace bb {
namespace {

using test::dispatcher;
using test::drag;
using test::tap;
using test::touchDown;
using test::touchMove;
using test::touchUp;

constexpr float kFrame = 1.0f / 60;

// Motion after a release happens only while the director steps, so a test must run frames before
// it checks where the list came to rest.
void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->step(kFrame);
}

// A drag with one frame per step, as a finger moves on a real screen.
void fingerDrag(Vec2 from, Vec2 to, int steps, int holdFrames = 0) {
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        // The cast keeps the fraction from being cut to 0. At i = steps the factor is 1, so the
        // last move lands on the end point.
        touchMove(from + (to - from) * (float(i) / float(steps)));
        frames(1);
    }
    // Frames without movement let the finger's speed die down, so the release does not start a
    // flick.
    frames(holdFrames);
    touchUp(to);
}

RefPtr<Node> item(Size s) {
    auto n = Node::create();
    n->setContentSize(s);
    return n;
}

// A 600 x 400 list at (20, 100) with ten 600 x 100 items: it scrolls 600.
class ListViewTest : public testing::Test {
protected:
    void SetUp() override {
        scene = test::runFreshScene();
        list = ListView::create();
        list->setContentSize({600, 400});
        list->setPosition(20, 100);
        scene->addChild(list);
        for (int i = 0; i < 10; ++i) list->pushBackCustomItem(item({600, 100}));
        // Stores the index as it is when the event fires, so a handler that reads the selection
        // during the event sees the same value.
        list->addEventListener([this](ListView* l, ListView::EventType type) {
            events.push_back({type, l->getCurSelectedIndex()});
        });
    }
    // World point over the item at `index` from the top, at the current offset.
    Vec2 onItem(size_t index) const { return list->getItem(index)->convertToWorldSpace({300, 50}); }

    Scene* scene = nullptr;
    RefPtr<ListView> list;
    std::vector<std::pair<ListView::EventType, long>> events;
};

TEST_F(ListViewTest, ItemsStackTopToBottomWithMarginAndGravity) {
    struct Case {
        ListView::Gravity gravity;
        float x;  // left edge of the 300-wide item
    };
    const Case cases[] = {
        {ListView::Gravity::Left, 0}, {ListView::Gravity::Center, 150}, {ListView::Gravity::Right, 300}};
    list->removeAllItems();
    auto wide = item({600, 200});
    auto narrow = item({300, 50});
    narrow->setAnchorPoint({0.5f, 0.5f});  // the anchor must not shift the layout
    auto scaled = item({100, 100});
    scaled->setScale(0.5f);
    list->pushBackCustomItem(wide);
    list->pushBackCustomItem(narrow);
    list->pushBackCustomItem(scaled);
    list->setItemsMargin(10);
    for (const auto& c : cases) {
        list->setGravity(c.gravity);
        // The items need 200 + 10 + 50 + 10 + 50 = 320, less than the view's 400, so they are laid
        // out down from 400: the wide one takes 200..400, the narrow one 140..190, and the scaled
        // one starts at 130. It counts with its scaled height of 50.
        EXPECT_EQ(wide->getBoundingBox(), Rect(0, 200, 600, 200));
        EXPECT_EQ(narrow->getBoundingBox(), Rect(c.x, 140, 300, 50));
        EXPECT_EQ(scaled->getBoundingBox().getMaxY(), 130);
    }
    // Shorter than the view: the content starts at the view's top and cannot scroll.
    EXPECT_EQ(list->getMaxScrollOffset(), 0);
    // The list stands at (20, 100) and is 400 tall, so its top left corner is (20, 500) in the
    // world.
    EXPECT_EQ(wide->convertToWorldSpace({0, 200}), Vec2(20, 500));
}

TEST_F(ListViewTest, JumpsShowTheTopTheBottomOrAnItemAtTheTop) {
    struct Case {
        const char* what;
        std::function<void(ListView&)> jump;
        float offset;
    };
    // Item 3 has three items of 100 above it, hence 300. Item 9 would need 900 but the list ends
    // at 600. The rows share one list, so "no such item" starts from the 600 left by the row
    // before.
    const Case cases[] = {
        {"bottom", [](ListView& l) { l.jumpToBottom(); }, 600},
        {"top", [](ListView& l) { l.jumpToTop(); }, 0},
        {"item 3 at the top", [](ListView& l) { l.jumpToItem(3); }, 300},
        {"last item: as far as it goes", [](ListView& l) { l.jumpToItem(9); }, 600},
        {"no such item", [](ListView& l) { l.jumpToItem(42); }, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.jump(*list);
        EXPECT_EQ(list->getScrollOffset(), c.offset);
    }
    list->jumpToItem(3);
    EXPECT_EQ(list->getItem(3)->convertToWorldSpace({0, 100}).y, 500);  // the view's top edge
}

TEST_F(ListViewTest, TapSelectsTheItemButADragDoesNot) {
    struct Case {
        const char* what;
        std::function<void()> input;
        std::vector<std::pair<ListView::EventType, long>> expected;
    };
    using E = ListView::EventType;
    // The inputs are functions so that onItem() runs after jumpToTop() in the loop, not while the
    // table is being built. A drag still gives a start event, because that is sent on touch down,
    // before it is known whether the finger will move; only the end event is withheld.
    const Case cases[] = {
        {"tap on item 1", [this] { tap(onItem(1)); }, {{E::SelectedItemStart, 1}, {E::SelectedItemEnd, 1}}},
        {"small wobble is still a tap",
         [this] {
             // The finger moves about 7 units in all, which stays under the distance that turns a
             // touch into a drag.
             drag(onItem(2), onItem(2) + Vec2{4, 6}, 2);
         },
         {{E::SelectedItemStart, 2}, {E::SelectedItemEnd, 2}}},
        {"drag",
         [this] {
             fingerDrag(onItem(1), onItem(1) + Vec2{0, 150}, 5);
         },
         {{E::SelectedItemStart, 1}}},
        {"tap outside the view",
         [] {
             tap({300, 50});
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        list->jumpToTop();
        c.input();
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(ListViewTest, DragMovesTheListWithTheFinger) {
    fingerDrag({300, 200}, {300, 400}, 10, /*holdFrames=*/10);  // held still: no flick
    EXPECT_NEAR(list->getScrollOffset(), 200, 0.01);
    frames(30);
    EXPECT_NEAR(list->getScrollOffset(), 200, 0.01);
    // From 200 back by 100 gives 100. The part of the path used up before the drag was recognised
    // must be made good, otherwise the list would lag behind the finger.
    fingerDrag({300, 400}, {300, 300}, 10, 10);  // steps of 10: the first is below the threshold
    EXPECT_NEAR(list->getScrollOffset(), 100, 0.01);
}

TEST_F(ListViewTest, FlickCoastsThenStopsInsideTheList) {
    // That is 50 units per frame with no rest before the release, so the list still has speed when
    // the finger lifts.
    fingerDrag({300, 150}, {300, 350}, 4);  // 200 in 4 frames: a quick flick
    const float atRelease = list->getScrollOffset();
    frames(5);
    EXPECT_GT(list->getScrollOffset(), atRelease + 20);
    EXPECT_TRUE(list->isScrolling());
    // 300 frames are five seconds, ample for the coasting to die out.
    frames(300);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_GE(list->getScrollOffset(), 0);
    EXPECT_LE(list->getScrollOffset(), 600);
}

TEST_F(ListViewTest, OverscrollBouncesBackToTheEnd) {
    struct Case {
        const char* what;
        float startOffset;
        Vec2 from, to;
        float end;
    };
    const Case cases[] = {
        {"past the top", 0, {300, 400}, {300, 200}, 0},
        {"past the bottom", 600, {300, 200}, {300, 400}, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Item 0 gives offset 0, and item 9 is held at the end, 600, so each row starts exactly at
        // the edge it pulls past.
        list->jumpToItem(c.startOffset > 0 ? 9 : 0);
        touchDown(c.from);
        // The steps are written out here instead of using fingerDrag(), because the pull has to be
        // measured while the finger is still down.
        for (int i = 1; i <= 10; ++i) {
            touchMove(c.from + (c.to - c.from) * (i / 10.0f));
            frames(1);
        }
        // Negative past the top and positive past the bottom, so the checks below use its absolute
        // value.
        const float pulled = list->getScrollOffset() - c.end;
        // Rubber band: the list follows only part of the finger's 200.
        EXPECT_GT(std::fabs(pulled), 50);
        EXPECT_LT(std::fabs(pulled), 150);
        frames(10);
        touchUp(c.to);
        frames(120);
        // Compared exactly: the bounce must finish on the edge itself, not merely close to it.
        EXPECT_EQ(list->getScrollOffset(), c.end);
        EXPECT_FALSE(list->isScrolling());
    }
}

TEST_F(ListViewTest, WithoutBounceTheListStopsAtItsEnds) {
    list->setBounceEnabled(false);
    fingerDrag({300, 400}, {300, 200}, 5);
    EXPECT_EQ(list->getScrollOffset(), 0);
    // The finger covers 300 of the 600, so the rest of the way has to come from coasting, which
    // stops dead at the end.
    fingerDrag({300, 150}, {300, 450}, 3);  // flick hard toward the bottom
    frames(300);
    EXPECT_EQ(list->getScrollOffset(), 600);
}

TEST_F(ListViewTest, MouseWheelScrollsOnlyOverTheView) {
    dispatcher()->dispatchWheel({300, 300}, 1);  // content up: further down the list
    EXPECT_EQ(list->getScrollOffset(), ListView::kWheelStep);
    dispatcher()->dispatchWheel({300, 50}, 1);  // below the view
    EXPECT_EQ(list->getScrollOffset(), ListView::kWheelStep);
    // Five steps back from an offset of one step would go below 0. The wheel is held to the ends,
    // with no overscroll, although bounce is on here.
    dispatcher()->dispatchWheel({300, 300}, -5);
    EXPECT_EQ(list->getScrollOffset(), 0);
    dispatcher()->dispatchWheel({300, 300}, 100);
    EXPECT_EQ(list->getScrollOffset(), 600);
}

// A widget that counts the taps that end on it.
struct TapCounter {
    RefPtr<Widget> widget = createWithInit<Widget>();
    int taps = 0, cancels = 0;
    TapCounter() {
        widget->setTouchEnabled(true);
        widget->setContentSize({200, 80});
        // The handler keeps a pointer to this object, so a counter must not be copied or moved
        // while its widget can still get touches.
        widget->addTouchEventListener([this](Widget*, Widget::TouchEventType type) {
            taps += type == Widget::TouchEventType::Ended;
            cancels += type == Widget::TouchEventType::Canceled;
        });
    }
};

TEST_F(ListViewTest, ButtonInsideTakesTapsButADragScrollsInstead) {
    TapCounter button;
    button.widget->setPosition(300, 50);
    list->getItem(1)->addChild(button.widget);
    const Vec2 on = button.widget->convertToWorldSpace({100, 40});

    tap(on);
    EXPECT_EQ(button.taps, 1);
    // The list reports the selection as well, although the button took the tap. The 1L matches the
    // long in the recorded pairs.
    EXPECT_EQ(events.back(), std::make_pair(ListView::EventType::SelectedItemEnd, 1L));

    fingerDrag(on, on + Vec2{0, 150}, 5, 10);
    EXPECT_EQ(button.taps, 1);
    // The button had the touch first. When the list takes over it must be told, or it would stay
    // highlighted and count a tap at the end.
    EXPECT_EQ(button.cancels, 1);
    EXPECT_FALSE(button.widget->isHighlighted());
    EXPECT_NEAR(list->getScrollOffset(), 150, 0.01);
}

TEST_F(ListViewTest, ItemsScrolledOutOfTheViewCannotBeTouched) {
    TapCounter behind;  // full-screen, behind the list
    behind.widget->setContentSize({640, 1136});
    behind.widget->setAnchorPoint({0, 0});
    scene->addChild(behind.widget, -1);
    TapCounter button;
    button.widget->setAnchorPoint({0, 0});
    list->getItem(0)->addChild(button.widget);
    // The items above now take up 200, so item 0 lies beyond the view's top edge at 500 yet still
    // exists in the scene. Its button must not react there, and the touch has to go on to the
    // widget behind.
    list->jumpToItem(2);  // item 0 now sits above the view, at y 600..700

    const Vec2 on = button.widget->convertToWorldSpace({100, 40});
    ASSERT_GT(on.y, 500);
    tap(on);
    EXPECT_EQ(button.taps, 0);
    EXPECT_EQ(behind.taps, 1);
    tap({300, 300});  // inside the view the list swallows what its items do not take
    EXPECT_EQ(behind.taps, 1);
}

TEST_F(ListViewTest, ItemsCanBeRemovedAndTheRestMoveUp) {
    // A plain pointer to follow the item while its index changes from 2 to 1 and then to 0.
    Node* third = list->getItem(2);
    list->removeItem(1);
    EXPECT_EQ(list->getItems().size(), 9u);
    EXPECT_EQ(list->getIndex(third), 1);
    // Nine items make 900; with one item of 100 above it, the top edge is at 800.
    EXPECT_EQ(third->getBoundingBox().getMaxY(), 800);  // content is now 900 tall
    list->getItem(0)->removeFromParent();               // removed behind the list's back
    // The list learns of the outside removal only here. Eight items are left, so it can scroll 800
    // - 400 = 400.
    list->refreshView();
    EXPECT_EQ(list->getIndex(third), 0);
    EXPECT_EQ(list->getMaxScrollOffset(), 400);
    list->removeLastItem();
    list->removeAllItems();
    EXPECT_EQ(list->getItems().size(), 0u);
    EXPECT_EQ(list->getMaxScrollOffset(), 0);
    // No item is left to select, so this only has to run through.
    tap({300, 300});
}

TEST_F(ListViewTest, SelectionHandlerMayRemoveTheList) {
    list->addEventListener([](ListView* l, ListView::EventType type) {
        if (type == ListView::EventType::SelectedItemEnd) l->removeFromParent();
    });
    WeakPtr<ListView> watch(list.get());
    // The scene now holds the last reference, so the handler's removeFromParent() frees the list
    // while it is still handling the touch.
    list.reset();
    tap({300, 450});
    EXPECT_TRUE(watch.expired());
    // Further frames would expose any update still scheduled for the list that is gone.
    frames(2);
}

}  // namespace
}  // namespace bb
