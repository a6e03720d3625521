#include "game/battle/BattleUi.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AdPlugin.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"

namespace bb::battleui {
namespace {

constexpr const char* kFont = "fonts/JKG-M_3.ttf";
constexpr int kTitleTag = 1;
constexpr int kMoneyTag = 2;
// A particle effect's usual life, for the stand-in that has no particles to wait for.
constexpr float kParticleLife = 1.0f;

}  // namespace

RefPtr<Button> createButton(const std::string& normal, const std::string& pressed, const std::string& title,
                            float titleSize, Vec2 position) {
    auto button = Button::create(normal, pressed);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(position);
    button->setTitleFontName(kFont);
    button->setTitleFontSize(titleSize);
    if (!title.empty()) button->setTitleText(title);
    return button;
}

void modalNode(Node* node) {
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// Stand-in until the engine draws particles: an empty node that leaves when the effect would.
RefPtr<Node> createParticle(const std::string& file, Vec2 position, float scale) {
    auto effect = Node::create();
    effect->setName(file);
    effect->setAnchorPoint({0.5f, 0.5f});
    effect->setPosition(position);
    effect->setScale(scale);
    effect->runAction(Sequence::create(DelayTime::create(kParticleLife), RemoveSelf::create()));
    return effect;
}

RefPtr<Node> createHeader() {
    auto bar = Sprite::create("line_header.png");
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setPosition(320, 1086);
    bar->setContentSize({640, 200});
    bar->setLocalZOrder(10000);
    auto title = Label::createWithTTF("", kFont, 40);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(320, 100);
    title->setTag(kTitleTag);
    bar->addChild(title);
    auto icon = Sprite::create("ui_money_doll.png");
    icon->setPosition(40, 40);
    icon->setScale(0.3f);
    bar->addChild(icon);
    char money[16];
    std::snprintf(money, sizeof money, "%d", GameManager::getInstance()->getMoney());
    auto amount = Label::createWithTTF(money, kFont, 44);
    amount->enableOutline(Color4B(0, 0, 0, 255), 5);
    amount->setAnchorPoint({0.0f, 0.5f});
    amount->setPosition(100, 40);
    amount->setTag(kMoneyTag);
    bar->addChild(amount);
    return bar;
}

void setHeaderTitle(Node* header, const std::string& title) {
    if (auto* label = header ? dynamic_cast<Label*>(header->getChildByTag(kTitleTag)) : nullptr) {
        label->setString(title);
    }
}

std::string getHeaderTitle(Node* header) {
    auto* label = header ? dynamic_cast<Label*>(header->getChildByTag(kTitleTag)) : nullptr;
    return label ? label->getString() : std::string();
}

Node* getHeaderClockParent(Node* header) { return header; }

void tweet(const std::string& text, const std::string& hashtag, const std::string& picturePath) {
    Services::host().shareWithPicture(text + " " + hashtag, picturePath);
}

void showInterstitial(const std::string& name) { Services::ads().show(name); }

}  // namespace bb::battleui
