// News on the home screen: the unread badge on the mail button and the list dialog.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/core/GameManager.h"
#include "game/scenes/BackKey.h"
#include "game/scenes/SC_Home.h"
#include "game/scenes/Utils.h"
#include "game/services/SnsInterface.h"

namespace bb {
namespace {

constexpr const char* kBadge = "mail_new.png";
constexpr Vec2 kBadgePosition{110, 110};
constexpr float kBadgeTextSize = 30;
constexpr Vec2 kBadgeTextPosition{30, 30};

constexpr const char* kPanel = "ui_topic_dialog.png";
constexpr Size kListSize{600, 500};
constexpr Size kItemSize{500, 200};
constexpr float kMessageSize = 34;
// The list lies on the panel (x 20..620, its frame about 16 wide); in an item, the message, the go
// button and the rule keep inside the frame, and the message keeps left of the button: it wraps
// there, and a topic too long for its item shrinks.
constexpr Vec2 kMessagePosition{40, 100};
constexpr float kMessageWidth = 520;
constexpr float kMessageWidthBesideGo = 390;
constexpr float kMessageHeight = 180;
constexpr const char* kGoButton = "ui_btn_go.png";
constexpr Vec2 kGoPosition{500, 100};
constexpr float kGoScale = 0.85f;
constexpr float kListShiftX = 0;
constexpr float kButtonTitleSize = 50;
// Shorter addresses are placeholders, not pages.
constexpr size_t kMinUrlLength = 5;
constexpr Size kRuleSize{520, 1};
constexpr Vec2 kRulePosition{300, 200};
constexpr Color3B kRuleColor{160, 160, 160};
constexpr const char* kCloseButton = "btn_close.png";
// Below the centre of the window, on the panel's lower edge.
constexpr Vec2 kCloseOffset{0, -300};

SC_Home::TopicSource& topicSource() {
    static SC_Home::TopicSource source;
    return source;
}

RefPtr<Node> messageItem(const std::string& message, float width = kMessageWidth) {
    auto item = Node::create();
    item->setContentSize(kItemSize);
    auto text = Utils::createTextNormalFont(Utils::replaceMsg(message, "[改行]", "\n"), kMessageSize,
                                            kMessagePosition, {0, 0.5f});
    text->setMaxLineWidth(width);
    text->setFitSize({width, kMessageHeight});
    item->addChild(text);
    return item;
}

RefPtr<Node> topicItem(const HomeTopic& topic) {
    const bool page = topic.url.size() >= kMinUrlLength;
    auto item = messageItem(topic.msg, page ? kMessageWidthBesideGo : kMessageWidth);
    if (page) {
        auto go = Utils::createButton(kGoButton, "", "", kButtonTitleSize, kGoPosition);
        go->setScale(kGoScale);
        // The address came from the network: only a web page is opened.
        go->addClickEventListener([url = topic.url](Button*) { SnsInterface::openBrowser(url); });
        item->addChild(go);
    }
    auto rule = Sprite::create();
    rule->setTextureRect(Rect(Vec2(), kRuleSize));
    rule->setColor(kRuleColor);
    rule->setPosition(kRulePosition);
    item->addChild(rule);
    return item;
}

}  // namespace

void SC_Home::setTopicSource(TopicSource source) { topicSource() = std::move(source); }

std::vector<HomeTopic> SC_Home::currentTopics() {
    return topicSource() ? topicSource()() : std::vector<HomeTopic>{};
}

// Topics that arrive while home is showing are counted on the next visit.
void SC_Home::buildTopicBadge() {
    const std::vector<HomeTopic> topics = currentTopics();
    GameManager* gm = GameManager::getInstance();
    const long unread = std::count_if(topics.begin(), topics.end(),
                                      [gm](const HomeTopic& topic) { return !gm->isShowedTopic(topic.id); });
    if (unread <= 0) return;
    auto badge = Sprite::create(kBadge);
    badge->setPosition(kBadgePosition);
    auto count = Label::createWithTTF(formatString("%ld", unread), Utils::kFontName, kBadgeTextSize);
    count->setTextColor({255, 255, 255, 255});
    count->setAnchorPoint({0.5f, 0.5f});
    count->setPosition(kBadgeTextPosition);
    badge->addChild(count);
    btnTopic_->addChild(badge, 0, kTagBadge);
}

void SC_Home::showInfoList() {
    auto dialog = Utils::createDialogRoot();
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    auto panel = Sprite::create(kPanel);
    panel->setPosition(centre);
    dialog->addChild(panel);

    auto list = ListView::create();
    list->setContentSize(kListSize);
    list->setAnchorPoint({0.5f, 0.5f});
    list->setPosition(centre + Vec2(kListShiftX, 0));
    const std::vector<HomeTopic> topics = currentTopics();
    // The newest topic comes last from the server and is shown first.
    for (auto it = topics.rbegin(); it != topics.rend(); ++it) list->pushBackCustomItem(topicItem(*it));
    if (topics.empty()) list->pushBackCustomItem(messageItem(kNoTopicMessage));
    dialog->addChild(list);

    auto close = Utils::createButton(kCloseButton, "", "", kButtonTitleSize, centre + kCloseOffset);
    WeakPtr<Node> closing(dialog.get());
    auto closeDialog = [closing] {
        if (Node* d = closing.get()) d->removeFromParent();
    };
    close->addClickEventListener([closeDialog](Button*) { closeDialog(); });
    BackKey::setAction(dialog.get(), closeDialog);
    dialog->addChild(close);

    spBase_->addChild(dialog);
    GameManager* gm = GameManager::getInstance();
    for (const HomeTopic& topic : topics) gm->saveTopic(topic.id);
    btnTopic_->removeChildByTag(kTagBadge);
}

}  // namespace bb
