#include <string>
#include <type_traits>

#include "GameManagerFixture.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"

using namespace bb;
using bb::test::GameManagerTest;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A stand-in header bar: a node with the title and money texts under their tags.
template <class TextNode>
RefPtr<Node> headerWith() {
    auto header = Node::create();
    RefPtr<Node> title, money;
    if constexpr (std::is_same_v<TextNode, Label>) {
        title = Label::createWithTTF("", "fonts/JKG-M_3.ttf", 40);
        money = Label::createWithTTF("00000", "fonts/JKG-M_3.ttf", 44);
    } else {
        title = Text::create("");
        money = Text::create("00000");
    }
    header->addChild(title, 0, GameManager::kHeaderTitleTag);
    header->addChild(money, 0, GameManager::kHeaderMoneyTag);
    return header;
}

std::string textOf(Node* node) {
    if (auto* l = dynamic_cast<Label*>(node)) return l->getString();
    if (auto* t = dynamic_cast<Text*>(node)) return t->getString();
    return "?";
}

void runFrames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->step(kFrame);
}

}  // namespace

TEST_F(GameManagerTest, AddMoneyRewritesTheHeaderAmountAndPulsesIt) {
    for (const auto& header : {headerWith<Label>(), headerWith<Text>()}) {
        auto scene = Scene::create();
        scene->addChild(header);
        Director::getInstance()->runWithScene(scene);
        runFrames(1);

        gm().setMoney(100);
        gm().addMoney(250, header.get());
        Node* money = header->getChildByTag(GameManager::kHeaderMoneyTag);
        EXPECT_EQ(textOf(money), "350");
        runFrames(12);
        EXPECT_NEAR(money->getScale(), 1.3f, 0.01f);
        runFrames(12);
        EXPECT_NEAR(money->getScale(), 1.0f, 0.01f);

        gm().addMoney(-1000, header.get());
        EXPECT_EQ(textOf(money), "0");
    }
    // A header without a money text only changes the money.
    auto bare = Node::create();
    gm().addMoney(5, bare.get());
    EXPECT_EQ(gm().getMoney(), 5);
}

TEST_F(GameManagerTest, SetupHeaderFillsTheRegisteredHeaderBar) {
    {
        bb::test::LogCapture log;
        EXPECT_EQ(gm().setupHeader("ホーム"), nullptr);
        EXPECT_EQ(log.count("no header bar registered"), 1u);
    }
    gm().setHeaderFactory([] { return headerWith<Label>(); });
    gm().setMoney(4096);
    const auto header = gm().setupHeader("マ法の良心的スタンプショップ");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(textOf(header->getChildByTag(GameManager::kHeaderTitleTag)), "マ法の良心的スタンプショップ");
    EXPECT_EQ(textOf(header->getChildByTag(GameManager::kHeaderMoneyTag)), "4096");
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
