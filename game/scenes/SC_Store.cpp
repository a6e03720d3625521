/*
 * Shows a column of picture cards and opens a web page for the selected one. One table drives both
 * halves: buildList makes a card per row, in table order, and openItem uses the selected index to
 * find the same row again. A row names a field of the settings' links instead of an address, so
 * the address is looked up at the moment of the tap. The back button and the back key both leave
 * through goHome.
 */
#include "game/scenes/SC_Store.h"

#include <iterator>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneRegistry.h"
#include "game/scenes/BackKey.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr Size kListSize{600, 800};
constexpr Vec2 kListPosition{320, 1000};
// Room under each card's picture.
constexpr float kItemMargin = 50;
constexpr const char* kComingSoonToast = "もうすぐ登場クマ！\nお楽しみにクマ！";

// A card and the page it opens; no page for the coming-soon card.
struct StoreItem {
    const char* image;
    // A pointer to a member: it says which address to read and needs a Links object to yield one.
    // Null has to be ruled out before it is applied, as openItem does.
    std::string Settings::Links::*link;
};
// The order here is the order in the list and the meaning of openItem's index. Two rows may share
// a page: the first and the last both open the blog.
const StoreItem kItems[] = {
    {"store_pre.png", &Settings::Links::blog},    {"store_stamp.png", &Settings::Links::stickers},
    {"store_goods.png", &Settings::Links::goods}, {"store_wait.png", nullptr},
    {"banner_blog.jpg", &Settings::Links::blog},
};

RefPtr<Node> createCard(const char* image) {
    auto picture = Sprite::create(image);
    picture->setAnchorPoint({0, 0});
    const Size size = picture->getContentSize();
    // The card takes its size from the picture: one of 500 by 200 gives a card of 500 by 250.
    auto card = Utils::createWhiteBox({size.width, size.height + kItemMargin});
    card->setAnchorPoint({0, 0});
    card->addChild(picture);
    return card;
}

}  // namespace

RefPtr<Scene> SC_Store::createScene(const std::string&) { return Scene::createWith(create()); }

void SC_Store::registerScene() {
    SceneRegistry::add(scenenames::kStore, [](const SceneArgs&) { return createScene(""); });
}

RefPtr<SC_Store> SC_Store::create() { return createWithInit<SC_Store>(); }

bool SC_Store::init() {
    if (!Layer::init()) return false;
    setName(scenenames::kStore);
    buildBackground();
    buildHeader();
    buildList();
    buildBackButton();
    return true;
}

void SC_Store::buildBackground() {
    auto white = Utils::createWhiteBox(Director::getInstance()->getWinSize());
    white->setAnchorPoint({0, 0});
    addChild(white);
}

void SC_Store::buildHeader() { addChild(GameManager::getInstance()->setupHeader(kTitle)); }

void SC_Store::buildList() {
    auto list = ListView::create();
    list->setContentSize(kListSize);
    list->setAnchorPoint({0.5f, 1.0f});
    list->setPosition(kListPosition);
    for (const StoreItem& item : kItems) list->pushBackCustomItem(createCard(item.image));
    list->addEventListener([this](ListView* view, ListView::EventType type) {
        // Acts when a selection ends; other event types are ignored.
        if (type == ListView::EventType::SelectedItemEnd) openItem(view->getCurSelectedIndex());
    });
    addChild(list);
    list_ = list;
}

void SC_Store::buildBackButton() {
    auto back = GameManager::getInstance()->createBackButton();
    back->addClickEventListener([this](Button*) { goHome(); });
    addChild(back);
    back_ = back;
    BackKey::setAction(this, [this] { goHome(); });
}

void SC_Store::openItem(long index) {
    // With five rows, 0 to 4 pass; -1 or 5 is dropped before it can index the table.
    if (index < 0 || index >= static_cast<long>(std::size(kItems))) return;
    const StoreItem& item = kItems[index];
    if (!item.link) {
        Utils::showToast(this, tr(kComingSoonToast));
        return;
    }
    const std::string& url = Services::settings().links.*item.link;
    if (url.empty()) {
        logInfo("SC_Store: no address set for %s", item.image);
        Utils::showToast(this, tr(Utils::kNoLinkToast));
        return;
    }
    // A browser that does not open leaves a warning in the log, and the player stays on this
    // screen.
    if (!Services::host().openUrl(url)) logWarn("SC_Store: the browser did not open for %s", item.image);
}

void SC_Store::goHome() { SceneRegistry::replaceRunning(scenenames::kHome); }

}  // namespace bb
