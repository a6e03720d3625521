/*
 * Checks the helpers that scenes use for message text, buttons, confirm dialogs, touch blocking
 * and particle effects. All but the text replacement test run in a fresh scene, where a button
 * lies behind the parent node that receives the dialogs. Simulated taps at fixed points drive the
 * dialogs, and the button's click count shows whether a touch got past what was on top. Effects
 * are advanced by stepping the director by hand, so their lifetime is counted in frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/scenes/Utils.h"
#include "support/LogCapture.h"
#include "support/TouchDriver.h"

namespace bb {
namespace {

using test::tap;

// Taps must land on the dialog's two buttons, which sit 120 to either side of the centre at x =
// 320. Moving the buttons in the dialog means moving these points too.
constexpr Vec2 kNo{200, 400};
constexpr Vec2 kOk{440, 400};

// A running scene with a parent node for dialogs and, behind it, a button counting its taps.
class UtilsScene : public testing::Test {
protected:
    // Clear of both dialog buttons, so a tap here can only raise the count by reaching the button
    // behind.
    static constexpr Vec2 kBehind{320, 900};

    void SetUp() override {
        scene = test::runFreshScene();
        auto behind = Utils::createButton("btn_back.png", "", "", 40, kBehind);
        behind->addClickEventListener([this](Button*) { ++behindClicks; });
        scene->addChild(behind);
        auto p = Node::create();
        p->setContentSize(Director::getInstance()->getWinSize());
        scene->addChild(p);
        // The scene owns the node once it is added, so this plain pointer is valid only while the
        // node stays in the scene.
        parent = p.get();
    }

    Scene* scene = nullptr;
    Node* parent = nullptr;
    int behindClicks = 0;
};

TEST(Utils, ReplaceMsgReplacesEachOccurrenceOnceWithoutRescanning) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    // Matches are taken from left to right and do not overlap: in "aaa" the first two letters
    // become "b" and the third stays, giving "ba". An empty replacement simply deletes, so "abab"
    // ends up empty.
    const Case kCases[] = {
        {"お知らせを受信[改行]できませんでした", "[改行]", "\n", "お知らせを受信\nできませんでした"},
        {"[改行][改行]a[改行]", "[改行]", "\n", "\n\na\n"},
        {"no token here", "[改行]", "\n", "no token here"},
        {"", "[改行]", "\n", ""},
        // The replacement holds the searched text: each original is replaced once and it ends.
        {"aXa", "a", "aa", "aaXaa"},
        {"[改行]", "[改行]", "<[改行]>", "<[改行]>"},
        {"abab", "ab", "", ""},
        {"aaa", "aa", "b", "ba"},
        // An empty pattern matches nowhere rather than everywhere.
        {"abc", "", "x", "abc"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(Utils::replaceMsg(c.text, c.from, c.to), c.expected) << c.text << " / " << c.from;
    }
}

TEST_F(UtilsScene, ConfirmDialogIsGoneBeforeEitherCallbackRuns) {
    struct Case {
        const char* what;
        Vec2 at;
        int ok, no;
    };
    const Case kCases[] = {{"ok", kOk, 1, 0}, {"no", kNo, 0, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        int ok = 0, no = 0;
        // No real child count here is 99, so the check for 0 also fails when the callback never
        // ran.
        size_t childrenSeen = 99;
        // Reads the count at the moment the callback runs; a check after the tap could not tell
        // whether the dialog went before or after it.
        auto seen = [&] { childrenSeen = parent->getChildrenCount(); };
        Utils::showConfirmDialog(
            parent, "スタンプを売るクマ？", [&] { ++ok, seen(); }, [&] { ++no, seen(); });
        ASSERT_EQ(parent->getChildrenCount(), 1u);
        tap(c.at);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(no, c.no);
        EXPECT_EQ(childrenSeen, 0u) << "the callback ran with the dialog still there";
        EXPECT_EQ(parent->getChildrenCount(), 0u);
    }
}

TEST_F(UtilsScene, ConfirmCallbackMayOpenTheNextDialogOnTheSameParent) {
    int secondNo = 0;
    // The second dialog is added while the first one's callback is running. As the first is
    // already gone by then, closing it cannot take the new one along, and the single child left
    // after the tap is the second dialog.
    Utils::showConfirmDialog(
        parent, "first",
        [&] {
            Utils::showConfirmDialog(
                parent, "second", [] {}, [&] { ++secondNo; }, 40);
        },
        [] {});
    tap(kOk);
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    tap(kNo);
    EXPECT_EQ(secondNo, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(UtilsScene, ConfirmDialogLaysOutMessagePanelAndButtons) {
    Utils::showConfirmDialog(parent, "ホームに戻るクマ？", {}, {});
    Node* dialog = parent->getChildren().front().get();
    EXPECT_EQ(dialog->getContentSize(), Size(640, 1136));
    EXPECT_EQ(dialog->getPosition(), Vec2(320, 568));
    // The children are recognised by type, so the test does not depend on the order in which the
    // dialog adds them.
    Label* message = nullptr;
    int buttons = 0;
    for (const auto& child : dialog->getChildren()) {
        if (auto* l = dynamic_cast<Label*>(child.get())) message = l;
        if (dynamic_cast<Button*>(child.get())) ++buttons;
    }
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "ホームに戻るクマ？");
    EXPECT_EQ(message->getFontSize(), 32) << "the default size";
    EXPECT_EQ(message->getFontFile(), "fonts/JKG-M_3.ttf");
    EXPECT_EQ(message->getPosition(), Vec2(320, 568));
    EXPECT_EQ(buttons, 2);
    // Empty callbacks are allowed and do nothing.
    tap(kOk);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(UtilsScene, ModalNodeSwallowsEveryTouchWhileItIsShown) {
    auto modal = Node::create();
    // The node is given no size here, yet a tap on the button and one near the corner must both be
    // swallowed.
    Utils::modalNode(modal.get());
    parent->addChild(modal);
    tap(kBehind);
    tap({5, 5});
    EXPECT_EQ(behindClicks, 0);

    modal->setVisible(false);
    tap(kBehind);
    EXPECT_EQ(behindClicks, 1) << "a hidden modal node blocks nothing";
    modal->setVisible(true);
    // The node is visible again, so this tap is swallowed and the count stays at 1. Only the tap
    // after the removal brings it to 2.
    tap(kBehind);
    modal->removeFromParent();
    tap(kBehind);
    EXPECT_EQ(behindClicks, 2);
}

TEST_F(UtilsScene, ConfirmDialogBlocksTouchesBehindIt) {
    Utils::showConfirmDialog(
        parent, "?", [] {}, [] {});
    tap(kBehind);
    EXPECT_EQ(behindClicks, 0);
    // Closing the dialog must lift the block as well, so the same tap as before now gets through.
    tap(kNo);
    tap(kBehind);
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(UtilsScene, CreateButtonIsCentredAndTitledInTheGameFont) {
    auto titled = Utils::createButton("btn_red.png", "", "STORY", 40, {105, 0});
    EXPECT_EQ(titled->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(titled->getPosition(), Vec2(105, 0));
    ASSERT_NE(titled->getTitleLabel(), nullptr);
    EXPECT_EQ(titled->getTitleLabel()->getString(), "STORY");
    EXPECT_EQ(titled->getTitleLabel()->getFontFile(), "fonts/JKG-M_3.ttf");
    EXPECT_EQ(titled->getTitleLabel()->getFontSize(), 40);
    EXPECT_EQ(titled->getPressedSprite(), nullptr);
    EXPECT_EQ(titled->getDisabledSprite(), nullptr);

    auto plain = Utils::createButton("btn_back.png", "btn_close.png", "", 40, {320, 50});
    // The reverse of the first button: a pressed image gives a pressed sprite, and no title means
    // no label at all rather than a blank one.
    EXPECT_EQ(plain->getTitleLabel(), nullptr);
    EXPECT_NE(plain->getPressedSprite(), nullptr);
}

TEST_F(UtilsScene, TextAndCentringHelpers) {
    auto text = Utils::createTextNormalFont("マネー", 24, {10, 20}, {0, 1});
    EXPECT_EQ(text->getTextColor(), Color4B(0, 0, 0, 255));
    EXPECT_EQ(text->getFontFile(), "fonts/JKG-M_3.ttf");
    EXPECT_EQ(text->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(text->getPosition(), Vec2(10, 20));

    auto box = Node::create();
    box->setContentSize({300, 120});
    auto child = Node::create();
    // The centre is half the box's content size, 300 / 2 and 120 / 2, so the box needs its size
    // before this call.
    Utils::addNodePositionCenter(box.get(), child);
    EXPECT_EQ(child->getParent(), box.get());
    EXPECT_EQ(child->getPosition(), Vec2(150, 60));
    EXPECT_EQ(child->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

// The effect is placed as asked, burns for its duration and then removes itself.
TEST_F(UtilsScene, ParticlePlacedAndRemovedWhenFinished) {
    // The test holds its own reference, so the effect can still be asked for its parent after it
    // has removed itself.
    RefPtr<Node> effect = Utils::createParticle("particle_fire.plist", {100, 200}, 1.5f);
    ASSERT_NE(dynamic_cast<ParticleSystem*>(effect.get()), nullptr);
    EXPECT_EQ(effect->getPosition(), Vec2(100, 200));
    EXPECT_EQ(effect->getScale(), 1.5f);
    EXPECT_EQ(effect->getAnchorPoint(), Vec2(0.5f, 0.5f));
    parent->addChild(effect);
    for (int i = 0; i < 30; ++i) Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(effect->getParent(), parent) << "still burning after half a second";
    // Stops as soon as the effect has left its parent. The limit of 300 steps, 5 more seconds,
    // keeps an effect that never ends from hanging the test.
    for (int i = 0; i < 300 && effect->getParent(); ++i) Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(effect->getParent(), nullptr);
}

// A file that cannot be read says so once and leaves nothing behind.
TEST_F(UtilsScene, MissingParticleFileLogsAndFinishesAtOnce) {
    test::LogCapture log;
    // Even without its file the call returns a node, so a caller can add it as usual; it then
    // leaves its parent within two steps.
    RefPtr<Node> effect = Utils::createParticle("particle_nothing_here.plist", {0, 0}, 1.0f);
    EXPECT_EQ(log.count("particle_nothing_here.plist"), 1u);
    parent->addChild(effect);
    Director::getInstance()->step(1.0f / 60);
    Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(effect->getParent(), nullptr);
}

}  // namespace
}  // namespace bb
