/*
 * Checks how an edit box gains and loses the keyboard, filters what is typed and draws itself, and
 * ends with a check of the plain text widget. A box takes input only between the start of editing,
 * by a tap or beginEditing(), and its end. Text and keys go through the shared dispatcher, not to
 * the box directly, so they reach whichever box is editing at that moment. The fixture's boxes log
 * their changes and endings into common fields, which the tests compare with the expected history.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "support/TouchDriver.h"

namespace bb {
namespace {

using test::dispatcher;
using test::tap;

class EditBoxTest : public testing::Test {
protected:
    void SetUp() override {
        scene = test::runFreshScene();
        TextureCache::getInstance()->addImage(Image(200, 125, {255, 255, 255, 255}), "t_frame.png");
        box = makeBox({320, 700});
    }
    RefPtr<EditBox> makeBox(Vec2 at) {
        // The rect lies within the 200 x 125 frame picture: 20 + 160 = 180 across and 50 + 50 =
        // 100 down.
        auto b = EditBox::create({320, 100}, "t_frame.png", Rect(20, 50, 160, 50));
        b->setPosition(at);
        // Stores the whole text after a change, not the piece that was typed. Boxes made here
        // share this one log.
        b->onTextChanged = [this](EditBox*, const std::string& text) { changes.push_back(text); };
        b->onEditingEnded = [this](EditBox*) { ++ended; };
        scene->addChild(b);
        return b;
    }
    // Dispatching delivers at once, so a test can check the result on its next line. Posting, used
    // further down, waits for a frame.
    void type(const std::string& s) { dispatcher()->dispatchText(s); }
    void key(const std::string& k) { dispatcher()->dispatchKey(k, true); }

    Scene* scene = nullptr;
    RefPtr<EditBox> box;
    std::vector<std::string> changes;
    int ended = 0;
};

TEST_F(EditBoxTest, TapStartsEditingAndTypedTextArrives) {
    EXPECT_FALSE(box->isEditing());
    type("12");  // not editing yet: ignored
    EXPECT_EQ(box->getText(), "");
    EXPECT_FALSE(dispatcher()->isTextInputWanted());

    tap({320, 700});
    EXPECT_TRUE(box->isEditing());
    EXPECT_TRUE(dispatcher()->isTextInputWanted());
    type("12");
    type("3");
    key("Backspace");
    EXPECT_EQ(box->getText(), "12");
    EXPECT_EQ(box->getTextLabel()->getString(), "12");
    // The log starts with the first accepted text: the "12" typed before the tap left no entry.
    // Backspace reports a change just as typing does.
    const std::vector<std::string> expected = {"12", "123", "12"};
    EXPECT_EQ(changes, expected);
}

TEST_F(EditBoxTest, InputModeAndMaxLengthFilterWhatIsTyped) {
    struct Case {
        const char* what;
        EditBox::InputMode mode;
        int maxLength;
        std::vector<std::string> typed;
        std::string text;
    };
    using M = EditBox::InputMode;
    // A maximum of 0 means no cap. In the last row the filter runs before the cap: "98x765"
    // becomes "98765" and then "987", whereas cutting first would leave only "98".
    const Case cases[] = {
        {"numeric keeps digits", M::Numeric, 0, {"1a2", "-", "3.5"}, "1235"},
        {"numeric refuses full-width digits", M::Numeric, 0, {"１２"}, ""},
        {"length cap", M::Any, 4, {"abc", "def"}, "abcd"},
        {"cap counts characters, not bytes", M::Any, 2, {"くまー"}, "くま"},
        {"numeric with a cap", M::Numeric, 3, {"98x765"}, "987"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the case from an empty box, since text left from the row before would use up part
        // of the cap.
        box->setText("");
        box->setInputMode(c.mode);
        box->setMaxLength(c.maxLength);
        box->beginEditing();
        for (const auto& s : c.typed) type(s);
        EXPECT_EQ(box->getText(), c.text);
        box->endEditing();
    }
}

TEST_F(EditBoxTest, BackspaceRemovesAWholeCharacter) {
    // Each kana takes three bytes in UTF-8, so this text has 7 bytes but 3 characters. The first
    // Backspace must remove three bytes at once or a broken character would remain.
    box->setText("aくま");
    box->beginEditing();
    key("Backspace");
    EXPECT_EQ(box->getText(), "aく");
    key("Backspace");
    key("Backspace");
    key("Backspace");  // empty: nothing to remove, no change reported
    EXPECT_EQ(box->getText(), "");
    // Four key presses but three changes, as the last one found the box empty. The setText() call
    // at the start is not reported either.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(EditBoxTest, ReturnEscapeOrATouchElsewhereEndsEditing) {
    int clicks = 0, returns = 0;
    box->onReturn = [&](EditBox*) { ++returns; };
    TextureCache::getInstance()->addImage(Image(120, 60, {0, 0, 0, 255}), "t_ok.png");
    auto ok = Button::create("t_ok.png");
    ok->setPosition(320, 500);
    ok->addClickEventListener([&](Button*) {
        ++clicks;
        // Editing has to end before the click is delivered. In the other order a button such as OK
        // would read the text while it could still change.
        EXPECT_FALSE(box->isEditing());  // the text is final when the button acts
    });
    scene->addChild(ok);

    struct Case {
        const char* what;
        std::function<void()> finish;
        int returns, clicks;
    };
    const Case cases[] = {
        {"Return", [&] { key("Return"); }, 1, 0},        {"Keypad Enter", [&] { key("Keypad Enter"); }, 1, 0},
        {"Escape", [&] { key("Escape"); }, 0, 0},        {"tap on a button", [] { tap({320, 500}); }, 0, 1},
        {"tap on nothing", [] { tap({50, 50}); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The box and the counters serve all the rows, so the expected numbers are per row.
        returns = clicks = ended = 0;
        tap({320, 700});
        ASSERT_TRUE(box->isEditing());
        tap({400, 710});  // more taps on the box keep it editing
        ASSERT_TRUE(box->isEditing());
        c.finish();
        EXPECT_FALSE(box->isEditing());
        EXPECT_FALSE(dispatcher()->isTextInputWanted());
        // Exactly one report per way of ending. onReturn is separate and comes only with the two
        // enter keys, not with Escape or a touch elsewhere.
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(returns, c.returns);
        EXPECT_EQ(clicks, c.clicks);
        // Input after the end is dropped; no row types anything while editing, so the box is still
        // empty.
        type("9");
        EXPECT_EQ(box->getText(), "");
    }
}

TEST_F(EditBoxTest, OneBoxEditsAtATime) {
    auto other = makeBox({320, 300});
    tap({320, 700});
    tap({320, 300});
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(other->isEditing());
    // The first box ends as the second begins, and its ending must not switch off the text input
    // that the second now needs.
    EXPECT_TRUE(dispatcher()->isTextInputWanted());
    type("5");
    EXPECT_EQ(other->getText(), "5");
    EXPECT_EQ(box->getText(), "");
}

TEST_F(EditBoxTest, LooksFollowTheSettings) {
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(320, 100));
    box->setFontColor({0, 0, 0, 255});
    box->setText("42");
    EXPECT_EQ(box->getTextLabel()->getTextColor(), Color4B(0, 0, 0, 255));
    EXPECT_EQ(box->getTextLabel()->getFontFile(), "fonts/JKG-M_3.ttf");

    box->setText("");
    box->setPlaceHolder("0000");
    // The placeholder is drawn by the same label as the text, so it appears there only while the
    // box is empty and not editing.
    EXPECT_EQ(box->getTextLabel()->getString(), "0000");
    box->beginEditing();  // the placeholder gives way to the caret
    EXPECT_EQ(box->getTextLabel()->getString(), "");
    box->setContentSize({400, 120});
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(400, 120));
}

TEST_F(EditBoxTest, LeavingTheSceneOrBeingFreedWhileEditingIsSafe) {
    box->beginEditing();
    box->removeFromParent();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(ended, 0);  // quietly: the scene may be going away
    EXPECT_FALSE(dispatcher()->isTextInputWanted());

    auto other = makeBox({320, 300});
    other->beginEditing();
    // After this the scene holds the last reference, so removing its children frees the box while
    // it is still editing.
    other.reset();
    scene->removeAllChildren();
    tap({50, 50});  // the watcher for touches elsewhere went with the box
    EXPECT_FALSE(dispatcher()->isTextInputWanted());
}

TEST_F(EditBoxTest, QueuedTextArrivesOnTheNextFrame) {
    box->beginEditing();
    dispatcher()->postText("7");
    // The queue keeps its order: "7" goes in first and then Return ends editing. The other way
    // round the text would arrive too late and be ignored.
    dispatcher()->postKey("Return", true);
    EXPECT_EQ(box->getText(), "");
    Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(box->getText(), "7");
    EXPECT_FALSE(box->isEditing());
}

TEST_F(EditBoxTest, CaretBlinksWhileEditing) {
    box->beginEditing();
    const auto caretShown = [&] { return box->getCaret()->isVisible(); };
    std::vector<bool> seen;
    // Samples at 0, 0.5, 1 and 1.5 periods, each taken before the step. The caret is thus shown
    // for the first half of a period and hidden for the second.
    for (int i = 0; i < 4; ++i) {
        seen.push_back(caretShown());
        Director::getInstance()->step(EditBox::kCaretPeriod * 0.5f);
    }
    const std::vector<bool> blinking = {true, false, true, false};
    EXPECT_EQ(seen, blinking);
    // Two whole periods have passed, so by the blink pattern the caret would be visible again.
    // Only the end of editing explains why it is hidden.
    box->endEditing();
    EXPECT_FALSE(caretShown());
}

// --- text ----------------------------------------------------------------------------------

TEST(UiText, SizeFollowsTheTextInTheGameFont) {
    Scene* scene = test::runFreshScene();
    auto text = Text::create("クマ", "fonts/JKG-M_3.ttf", 34);
    scene->addChild(text);
    EXPECT_EQ(text->getFontName(), "fonts/JKG-M_3.ttf");
    EXPECT_EQ(text->getFontSize(), 34);
    const Size two = text->getContentSize();
    EXPECT_GT(two.width, 0);
    text->setString("クマクマ");
    // Twice the characters should be about twice as wide; the factor 1.5 leaves room for font
    // metrics. The height check for two lines works the same way.
    EXPECT_GT(text->getContentSize().width, two.width * 1.5f);
    text->setString("クマ\nクマ");
    EXPECT_GT(text->getContentSize().height, two.height * 1.5f);
    EXPECT_EQ(text->getContentSize(), text->getLabel()->getContentSize());
    text->setTextColor({100, 100, 100, 255});
    EXPECT_EQ(text->getTextColor(), Color4B(100, 100, 100, 255));
    EXPECT_FALSE(text->isTouchEnabled());
}

}  // namespace
}  // namespace bb
