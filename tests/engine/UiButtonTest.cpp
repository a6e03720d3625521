/*
 * Sends simulated touches to buttons and check boxes and checks what they report, show and
 * swallow. The fixture starts a fresh scene and registers plain pictures under fixed names before
 * a test body runs, because place() and the tests build their widgets from those names. Clicks on
 * buttons from place() and touches that reach listenBehind() go into two shared counters, which
 * tests either reset or read as running totals. The listener sits behind the widgets, so its
 * counter tells whether a widget let a touch through.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "support/TouchDriver.h"

namespace bb {
namespace {

using test::drag;
using test::tap;
using test::touchDown;
using test::touchMove;
using test::touchUp;

// Pictures made in memory, so the tests need no asset files.
void addPicture(const std::string& name, int w, int h) {
    // The cache holds the picture under this name, so a widget created with the name finds it
    // without a file. The checks depend on its size, not on its colour.
    TextureCache::getInstance()->addImage(Image(w, h, {200, 80, 40, 255}), name);
}

class WidgetTest : public testing::Test {
protected:
    void SetUp() override {
        scene = test::runFreshScene();
        for (const char* name : {"t_normal.png", "t_pressed.png", "t_disabled.png", "t_off.png", "t_on.png"})
            addPicture(name, 120, 60);
        // Twice as wide as the others: at a set width of 240 it needs no stretching, where
        // t_normal.png needs a factor of 2.
        addPicture("t_wide.png", 240, 60);
    }
    // A 120 x 60 button centred on (320, 500).
    RefPtr<Button> place(const std::string& pressed = "", const std::string& disabled = "") {
        auto b = Button::create("t_normal.png", pressed, disabled);
        b->setPosition(320, 500);
        // The handler counts for whichever button it sits on, so with two buttons in the scene the
        // counter alone does not tell which one acted.
        b->addClickEventListener([this](Button*) { ++clicks; });
        scene->addChild(b);
        return b;
    }
    // A full-screen listener behind everything that counts the touches it is offered.
    void listenBehind() {
        auto l = EventListenerTouchOneByOne::create();
        // Returning false declines the touch: it is counted once, when it begins, and the listener
        // gets no moves or end for it.
        l->onTouchBegan = [this](Touch*) {
            ++behind;
            return false;
        };
        // A positive fixed priority comes after the listeners of scene nodes, so a touch that a
        // widget swallows does not get this far.
        test::dispatcher()->addEventListenerWithFixedPriority(l, 1);
    }

    Scene* scene = nullptr;
    int clicks = 0, behind = 0;
};

// The button from place() covers x 260..380 and y 470..530, so (381, 500) misses by one unit while
// (330, 510) hits. The first and last points decide: a touch may leave and come back and still
// click, but one that began outside does not click even if it ends on the button.
TEST_F(WidgetTest, ActsOnlyWhenATouchThatBeganOnItEndsOnIt) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // down, moves..., up
        int clicks;
    };
    const Case cases[] = {
        {"tap", {{320, 500}, {320, 500}}, 1},
        {"wobble inside", {{300, 490}, {310, 495}, {330, 510}}, 1},
        {"slides off", {{320, 500}, {320, 600}, {320, 600}}, 0},
        {"slides off and back", {{320, 500}, {500, 500}, {330, 505}}, 1},
        {"begins outside, ends on it", {{320, 700}, {320, 500}, {320, 500}}, 0},
        {"just outside the edge", {{381, 500}, {381, 500}}, 0},
    };
    // One button serves all the cases, so a pressed state left behind by one path would show up in
    // the next.
    auto button = place();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        touchDown(c.path.front());
        // Sends only the points between the first and the last. A tap has two points, so at i = 1
        // the condition 2 < 2 fails and no move is sent.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) touchMove(c.path[i]);
        touchUp(c.path.back());
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST_F(WidgetTest, SizeComesFromTheNormalPictureUnlessSet) {
    auto button = place();
    EXPECT_EQ(button->getContentSize(), Size(120, 60));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    button->setContentSize({240, 120});  // the pictures stretch, the hit area grows
    EXPECT_EQ(button->getNormalSprite()->getScaleX(), 2);
    EXPECT_EQ(button->getNormalSprite()->getScaleY(), 2);
    // The set size covers x 200..440 and y 440..560. This point lies in there but outside the
    // original 260..380 by 470..530, so the click proves that the hit area grew.
    tap({430, 550});
    EXPECT_EQ(clicks, 1);
    button->loadTextures("t_wide.png", "", "");  // a set size stays
    EXPECT_EQ(button->getContentSize(), Size(240, 120));
    // 240 / 240 = 1: the stretch is worked out again for the new picture instead of keeping the
    // old factor of 2.
    EXPECT_EQ(button->getNormalSprite()->getScaleX(), 1);

    // The node's own scale shrinks the hit area.
    auto small = place();
    small->setPosition(100, 100);
    small->setScale(0.5f);
    // Both buttons count into the same field, which the tap above left at 1.
    clicks = 0;
    tap({100 + 40, 100});  // inside 120 wide, outside 60 wide
    EXPECT_EQ(clicks, 0);
    tap({100 + 25, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, PressedLookShowsThePressedPictureOrGrowsWithoutOne) {
    struct Case {
        const char* what;
        std::string pressed;
        bool pictureSwap;
    };
    const Case cases[] = {{"pressed picture", "t_pressed.png", true}, {"no pressed picture", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto button = place(c.pressed);
        const auto looksPressed = [&] {
            // With a pressed picture the two sprites trade visibility. Without one the sign of a
            // press is the zoom on the inner renderer node.
            if (c.pictureSwap)
                return button->getPressedSprite()->isVisible() && !button->getNormalSprite()->isVisible();
            return button->getRendererNode()->getScale() == Button::kPressedZoom;
        };
        EXPECT_FALSE(looksPressed());
        touchDown({320, 500});
        EXPECT_TRUE(looksPressed());
        touchMove({320, 800});  // off the button: back to normal while still down
        EXPECT_FALSE(looksPressed());
        touchMove({320, 500});
        EXPECT_TRUE(looksPressed());
        touchUp({320, 500});
        EXPECT_FALSE(looksPressed());
        EXPECT_TRUE(button->getNormalSprite()->isVisible());
        EXPECT_EQ(button->getRendererNode()->getScale(), 1);
        // The node's scale is left to the game (summon buttons animate it).
        EXPECT_EQ(button->getScale(), 1);
        // The next case places its button on the same spot, and two buttons there would compete
        // for the touches.
        button->removeFromParent();
    }
}

TEST_F(WidgetTest, SwallowsTouchesThatBeginOnItOnly) {
    listenBehind();
    place();
    tap({320, 500});
    EXPECT_EQ(behind, 0);
    tap({320, 900});
    EXPECT_EQ(behind, 1);
}

// A button shrunk to nothing waits for its pop-in: it takes no touch, anywhere. (Its inverse
// transform does not exist, and a stand-in identity would put it at the screen's corner.)
TEST_F(WidgetTest, AButtonAtScaleZeroTakesNoTouch) {
    listenBehind();
    auto button = place();
    button->setScale(0);
    // (60, 30) is the centre of the button's own 120 x 60 space, so an identity transform would
    // turn that screen point into a hit. (320, 500) is where the button really stands.
    for (Vec2 p : {Vec2{320, 500}, Vec2{60, 30}}) tap(p);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 2);

    button->setScale(1);
    tap({320, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, DisabledButtonShowsItsLookAndLetsTouchesThrough) {
    listenBehind();
    auto withPicture = place("t_pressed.png", "t_disabled.png");
    withPicture->setEnabled(false);
    EXPECT_TRUE(withPicture->getDisabledSprite()->isVisible());
    EXPECT_FALSE(withPicture->getNormalSprite()->isVisible());
    tap({320, 500});
    EXPECT_EQ(clicks, 0);
    // A disabled button does not swallow, so the tap on it reaches the listener behind.
    EXPECT_EQ(behind, 1);

    withPicture->setEnabled(true);
    EXPECT_FALSE(withPicture->getDisabledSprite()->isVisible());
    tap({320, 500});
    EXPECT_EQ(clicks, 1);

    auto plain = place();
    plain->setPosition(100, 100);
    plain->setEnabled(false);
    // There is no disabled picture to swap to, so the normal one has to stay or the button would
    // vanish.
    EXPECT_TRUE(plain->getNormalSprite()->isVisible());
}

TEST_F(WidgetTest, DisablingDuringATouchDropsIt) {
    auto button = place();
    touchDown({320, 500});
    // Disabling ends the press at once and enabling does not revive it, so the finger lifting
    // inside the button has no press left to complete.
    button->setEnabled(false);
    EXPECT_FALSE(button->isHighlighted());
    button->setEnabled(true);
    touchUp({320, 500});
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, TitleUsesTheGameFontAndOnlyExistsWhenSet) {
    auto button = place();
    EXPECT_EQ(button->getTitleLabel(), nullptr);
    // The size is given before there is any text and must still reach the label.
    button->setTitleFontSize(42);
    button->setTitleText("BOSS");
    button->setTitleColor(Color3B::yellow());
    Label* title = button->getTitleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "BOSS");
    EXPECT_EQ(title->getFontFile(), "fonts/JKG-M_3.ttf");
    EXPECT_EQ(title->getFontSize(), 42);
    EXPECT_EQ(title->getTextColor(), Color4B(255, 255, 0, 255));
    EXPECT_EQ(title->getPosition(), Vec2(60, 30));  // centred on the button
}

TEST_F(WidgetTest, FadeAndTintReachThePictures) {
    auto button = place();
    button->setTitleText("1");
    // Opacity and colour are set on the button alone. The displayed values read below are what its
    // children end up with once the parent's are applied.
    button->setOpacity(100);
    button->setColor(Color3B::black());
    EXPECT_EQ(button->getNormalSprite()->getDisplayedOpacity(), 100);
    EXPECT_EQ(button->getNormalSprite()->getDisplayedColor(), Color3B::black());
    EXPECT_EQ(button->getTitleLabel()->getDisplayedOpacity(), 100);
}

TEST_F(WidgetTest, ClickHandlerMayRemoveTheButtonOrReplaceTheScene) {
    auto button = place();
    WeakPtr<Button> watch(button.get());
    button->addClickEventListener([](Button* b) {
        b->removeFromParent();
        Director::getInstance()->replaceScene(Scene::create());
    });
    // Drops the test's own reference, leaving the scene's as the last one. removeFromParent() in
    // the handler then releases the button in the middle of its own click.
    button.reset();
    tap({320, 500});
    EXPECT_TRUE(watch.expired());
    // Gives the director a frame to bring in the new scene. The tap after it lands where the
    // button was; the check is simply that it runs through.
    Director::getInstance()->step(0);
    tap({320, 500});
}

TEST_F(WidgetTest, MissingPictureGivesAnInertButton) {
    auto button = Button::create("no_such_picture.png");
    ASSERT_TRUE(button);
    button->setPosition(320, 500);
    scene->addChild(button);
    EXPECT_EQ(button->getContentSize(), Size(0, 0));
    tap({320, 500});  // nothing to hit, nothing breaks
}

// --- check box ---------------------------------------------------------------------------

TEST_F(WidgetTest, CheckBoxFlipsOnTapsAndReportsEachChange) {
    auto box = CheckBox::create("t_off.png", "t_on.png");
    box->setPosition(400, 500);
    scene->addChild(box);
    std::vector<CheckBox::EventType> events;
    box->addEventListener([&](CheckBox* b, CheckBox::EventType type) {
        // The state flips before the listener is called, so a handler may rely on isSelected().
        EXPECT_EQ(b->isSelected(), type == CheckBox::EventType::Selected);
        events.push_back(type);
    });
    EXPECT_EQ(box->getContentSize(), Size(120, 60));
    EXPECT_FALSE(box->isSelected());
    EXPECT_TRUE(box->getOffSprite()->isVisible());
    EXPECT_FALSE(box->getOnSprite()->isVisible());

    tap({400, 500});
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->getOnSprite()->isVisible());
    EXPECT_FALSE(box->getOffSprite()->isVisible());
    drag({400, 500}, {400, 800}, 2);  // slid off: no change
    EXPECT_TRUE(box->isSelected());
    tap({400, 500});
    EXPECT_FALSE(box->isSelected());

    box->setSelected(true);  // quiet
    // Two completed taps give two events. The drag that slid off and the setSelected() call add
    // none.
    const std::vector<CheckBox::EventType> expected = {CheckBox::EventType::Selected,
                                                       CheckBox::EventType::Unselected};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(box->getOnSprite()->isVisible());
}

}  // namespace
}  // namespace bb
