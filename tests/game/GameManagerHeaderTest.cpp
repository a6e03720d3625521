/*
 * Tests the parts of the game manager that build or update screen nodes: the header with its title
 * and money, and the back button. The money case runs a real scene and steps the director by hand,
 * so the animation is checked at exact frames and not by waiting.
 */
#include <string>

#include "GameManagerFixture.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/scenes/GameHeader.h"

using namespace bb;
using bb::test::GameManagerTest;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void runFrames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->step(kFrame);
}

}  // namespace

TEST_F(GameManagerTest, AddMoneyRewritesTheHeaderAmountAndPulsesIt) {
    gm().setMoney(100);
    const auto header = gm().setupHeader("ホーム");
    ASSERT_NE(header, nullptr);
    auto scene = Scene::create();
    scene->addChild(header);
    Director::getInstance()->runWithScene(scene);
    runFrames(1);

    gm().addMoney(250, header.get());
    Label* money = header->getTxMoney();
    EXPECT_EQ(money->getString(), "350");
    // Twelve frames of 1/60 make 0.2 seconds, when the label is at its largest. Twelve more bring
    // it back to normal size.
    runFrames(12);
    EXPECT_NEAR(money->getScale(), 1.3f, 0.01f);
    runFrames(12);
    EXPECT_NEAR(money->getScale(), 1.0f, 0.01f);

    // 350 - 1000 stops at 0, so the two additions of 5 below end at 10, while the header still
    // shows the 0 it was last given.
    gm().addMoney(-1000, header.get());
    EXPECT_EQ(money->getString(), "0");
    // Any other node, or none, only changes the money.
    auto other = Node::create();
    gm().addMoney(5, other.get());
    gm().addMoney(5);
    EXPECT_EQ(gm().getMoney(), 10);
    EXPECT_EQ(money->getString(), "0");
}

TEST_F(GameManagerTest, SetupHeaderShowsTheTitleAndTheMoney) {
    gm().setMoney(4096);
    const auto header = gm().setupHeader("マ法の良心的スタンプショップ");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getTxTitle()->getString(), "マ法の良心的スタンプショップ");
    EXPECT_EQ(header->getTxMoney()->getString(), "4096");
}

TEST_F(GameManagerTest, BackButtonSitsAtTheBottomCentreWithoutTitle) {
    const auto button = gm().createBackButton();
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->getNormalSprite(), nullptr) << "btn_back.png";
    EXPECT_EQ(button->getPressedSprite(), nullptr);
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(button->getPosition(), Vec2(320, 50));
    EXPECT_EQ(button->getTitleText(), "");
    EXPECT_EQ(button->getTitleFontSize(), 40.0f);
}
