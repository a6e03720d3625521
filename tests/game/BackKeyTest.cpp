/*
 * Checks which node answers Escape when several on screen could. The fixture gives a screen layer
 * a "back" action that writes to log, and the tests put dialogs, an ad overlay or a panel over it.
 * One press is answered by one node, the front-most visible one, so the order of entries in log
 * shows who took each press. Closing a dialog hands the next press to whatever lies behind it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFlowFixture.h"
#include "engine/services/AdPlugin.h"
#include "game/scenes/BackKey.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/SettingsDialog.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

// A running scene whose layer goes "back" on Escape, as the menu scenes do.
class BackKeyTest : public test::SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        auto scene = Scene::create();
        auto l = Layer::create();
        scene->addChild(l);
        // The scene's child list keeps the layer alive, so this bare pointer can be relied on
        // while the layer stays attached.
        screen = l.get();
        show(scene);
        BackKey::setAction(screen, [this] { log.push_back("back"); });
    }
    void escape() {
        // The frame after the key press gives whatever the key set going time to finish before the
        // test looks at log or the node tree.
        pressKey("Escape");
        run(kFrame);
    }

    Layer* screen = nullptr;
    std::vector<std::string> log;
};

TEST_F(BackKeyTest, EscapeAnswersAnOpenConfirmDialogNoBeforeTheScreenGoesBack) {
    Utils::showConfirmDialog(
        screen, "やめるクマ？", [this] { log.push_back("ok"); }, [this] { log.push_back("no"); });
    // The dialog is the screen's single child, so a count of 0 after Escape proves it was closed
    // and not just answered.
    ASSERT_EQ(screen->getChildrenCount(), 1u);
    escape();
    EXPECT_EQ(log, std::vector<std::string>{"no"});
    EXPECT_EQ(screen->getChildrenCount(), 0u) << "the dialog is gone";
    escape();
    EXPECT_EQ(log, (std::vector<std::string>{"no", "back"}));
}

TEST_F(BackKeyTest, TheFrontMostDialogClosesFirst) {
    auto header = gm().setupHeader("テスト");
    // The header opens its dialogs on the base node, which is why the settings dialog is found as
    // the newest child of screen.
    header->setBaseNode(screen);
    screen->addChild(header);
    // Paused by hand here, so that the resume done by closing the settings dialog can be seen.
    Director::getInstance()->pause();
    header->showHelpDialog();
    auto* settingsDialog = dynamic_cast<SettingsDialog*>(screen->getChildren().back().get());
    ASSERT_TRUE(settingsDialog);
    // A confirm dialog on top of the settings dialog, as its home button opens.
    Utils::showConfirmDialog(
        settingsDialog, "?", [] {}, [this] { log.push_back("no"); });

    escape();
    EXPECT_EQ(log, std::vector<std::string>{"no"});
    EXPECT_EQ(settingsDialog->getParent(), screen) << "the settings dialog stays open";
    EXPECT_TRUE(Director::getInstance()->isPaused());

    escape();
    EXPECT_FALSE(Director::getInstance()->isPaused()) << "closing the settings dialog resumes the game";
    for (const auto& child : screen->getChildren()) EXPECT_FALSE(dynamic_cast<SettingsDialog*>(child.get()));

    header->showSimpleDialog("ui_help_status.png");
    // The simple dialog closes without writing to log, so the unchanged log shows that the
    // screen's own action did not run.
    escape();
    EXPECT_EQ(screen->getChildrenCount(), 1u) << "only the header is left";
    EXPECT_EQ(log, std::vector<std::string>{"no"});
    escape();
    EXPECT_EQ(log, (std::vector<std::string>{"no", "back"}));
}

TEST_F(BackKeyTest, AnAdOnTopTakesEscapeAndTheScreenStays) {
    // Stands for the ad network's overlay, which closes the ad on the same key.
    auto ad = Node::create();
    // The overlay is recognised by this name. The node has no back action of its own, yet it keeps
    // the press from reaching the screen.
    ad->setName(AdPlugin::kOverlayName);
    Director::getInstance()->getRunningScene()->addChild(ad, 0x7fffffff);
    escape();
    EXPECT_TRUE(log.empty());
    ad->removeFromParent();
    escape();
    EXPECT_EQ(log, std::vector<std::string>{"back"});
}

TEST_F(BackKeyTest, HiddenOrRemovedNodesAndOtherKeysDoNothing) {
    auto panel = Node::create();
    screen->addChild(panel);
    BackKey::setAction(panel.get(), [this] { log.push_back("panel"); });
    panel->setVisible(false);
    // Another key leaves both actions alone, even though the screen is visible and has one.
    pressKey("Return");
    run(kFrame);
    EXPECT_TRUE(log.empty());
    escape();
    EXPECT_EQ(log, std::vector<std::string>{"back"}) << "a hidden panel is not on screen";

    panel->setVisible(true);
    escape();
    EXPECT_EQ(log.back(), "panel");

    panel->removeFromParent();
    // Drops the test's own reference after the panel has left the tree, so an action registered
    // for a node that is gone must not be run.
    panel.reset();
    screen->removeFromParent();
    log.clear();
    // With neither node in the scene there is no one to answer, and press() reports that by
    // returning false.
    EXPECT_FALSE(BackKey::press());
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace bb
