/*
 * Runs the bear's screen, where money buys higher statuses. init hangs a header, a back button and
 * three off-screen windows on the backdrop, and showWindow slides one in while the one before it
 * slides out. A level-up press goes to raiseStatus, which checks the money and the cap, changes
 * the player's character, saves it with the payment and rebuilds that row. The back button and
 * Escape both ask for the status window, which leads home if it is already shown.
 */
#include "game/scenes/SC_Bear.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/ui/MessageBox.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/core/SceneRegistry.h"
#include "game/scenes/BackKey.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr const char* kBaseImage = "bg_menu.png";
constexpr int kBackButtonZOrder = 100;

// Half of this is kWindowShown, so the window, anchored at its middle, covers x 0 to 640 and y 0
// to 1136 once slid in.
constexpr Size kKumaWindowSize{640, 1136};
constexpr const char* kKumaImage = "chara_kuma.png";
constexpr Vec2 kKumaPosition{190, 750};
constexpr float kKumaScale = 0.8f;
constexpr float kKumaPopScale = 1.5f;
constexpr float kKumaPopTime = 0.3f;
constexpr Vec2 kNakamaBarPosition{320, 250};
constexpr Size kSlotBarSize{640, 100};
constexpr float kSlotBarTitleSize = 30;
constexpr Vec2 kSlotBarTitlePosition{320, 100};

// A status row: label, level, the price under them and the level-up button.
constexpr float kRowTextSize = 40;
constexpr Vec2 kRowLevelPosition{100, 0};
constexpr const char* kMoneyIcon = "ui_money_doll.png";
constexpr float kMoneyIconScale = 0.15f;
constexpr Vec2 kMoneyIconPosition{160, -50};
constexpr float kPriceSize = 24;
constexpr Vec2 kPricePosition{200, -50};
constexpr const char* kLevelUpImage = "btn_menu_levelup.png";
constexpr float kLevelUpTitleSize = 50;
constexpr Vec2 kLevelUpPosition{190, 0};
constexpr float kLevelUpScale = 0.5f;

// Values follow the field order of BearStatusRow: HP counts from level 30, rises by 5 a raise, has
// its cap at 200 and first costs 100, growing by a tenth per step. Each label also names its row's
// node, so labels must differ.
const BearStatusRow kStatusRows[] = {
    {"HP ", &RefChara::getHp, 30, 5, 200, 100, 0.1f, "stamp_kuma_hp.png", {380, 900}},
    {"ATK", &RefChara::getAtk, 1, 1, 41, 100, 0.04f, "stamp_kuma_atk.png", {380, 800}},
    {"DEF", &RefChara::getDef, 1, 1, 41, 100, 0.04f, "stamp_kuma_def.png", {380, 700}},
    {"MA", &RefChara::getMa, 1, 1, 41, 100, 0.05f, "stamp_kuma_ma.png", {380, 600}},
};

// Takes 64 bits so that a sum of level and step cannot overflow before it is clamped.
int32_t clampStatus(int64_t value) { return int32_t(std::clamp<int64_t>(value, 0, SC_Bear::kStatusLimit)); }

}  // namespace

const BearStatusRow* SC_Bear::statusRows(size_t* count) {
    if (count) *count = std::size(kStatusRows);
    return kStatusRows;
}

int32_t SC_Bear::statusPrice(int32_t level, const BearStatusRow& row) {
    // A step of zero would divide by zero below.
    if (row.step <= 0) return row.baseCost;
    // Levels outside the row's range (a damaged save) cost what its ends cost.
    const int32_t steps = (std::clamp(level, row.base, row.cap) - row.base) / row.step;
    // HP at level 40 is two steps up, so the price goes 100, 110, 121. For ATK at level 2, 100
    // times 0.04f rounds to exactly 4 as a float, giving 104; in double the product falls just
    // short of 4 and would truncate to 3.
    int32_t price = row.baseCost;
    // Single precision, as the price table has always been computed.
    for (int32_t i = 0; i < steps; ++i) price += int32_t(std::trunc(float(price) * row.rate));
    return price;
}

RefPtr<Scene> SC_Bear::createScene(const std::string&) { return Scene::createWith(create()); }

void SC_Bear::registerScene() {
    SceneRegistry::add(kName, [](const SceneArgs&) { return createScene(""); });
}

RefPtr<SC_Bear> SC_Bear::create() { return createWithInit<SC_Bear>(); }

bool SC_Bear::init() {
    if (!Layer::init()) return false;
    setName(kName);
    // The backdrop comes first because the header, the back button and the windows are its
    // children. The header comes before the windows because showing the first one writes its
    // title.
    buildBase();
    buildHeader();
    buildBackButton();
    buildWindows();
    return true;
}

void SC_Bear::onEnter() {
    Layer::onEnter();
    GameManager* gm = GameManager::getInstance();
    // The help opens by itself only while this flag is unset; after that the header's help button
    // brings it up.
    if (gm->isShowedBearHelp()) return;
    gm->saveShowedBearHelp();
    showHelp();
}

void SC_Bear::buildBase() {
    auto base = Utils::createBackdrop(kBaseImage);
    addChild(base);
    spBase_ = base.get();
}

void SC_Bear::buildHeader() {
    auto header = GameManager::getInstance()->setupHeader(kHeaderTitle);
    // Dialogs join the layer itself, so they draw over the backdrop and all it carries, even the
    // header with its z order of 10000.
    header->setBaseNode(this);
    if (Button* help = header->getBtnHelp()) {
        help->setVisible(true);
        WeakPtr<SC_Bear> self(this);
        help->addClickEventListener([self](Button*) {
            if (SC_Bear* bear = self.get()) bear->showHelp();
        });
    }
    spBase_->addChild(header, GameHeader::kZOrder);
    spHeader_ = header.get();
}

void SC_Bear::buildBackButton() {
    auto back = GameManager::getInstance()->createBackButton();
    WeakPtr<SC_Bear> self(this);
    // The status window is looked up at press time, since it does not exist yet when this runs.
    auto onBack = [self] {
        if (SC_Bear* bear = self.get()) bear->showWindow(bear->getWindowKuma());
    };
    back->addClickEventListener([onBack](Button*) { onBack(); });
    spBase_->addChild(back, kBackButtonZOrder);
    btnEnemy_ = back.get();
    BackKey::setAction(this, onBack);
}

void SC_Bear::buildWindows() {
    auto kuma = Sprite::create();
    kuma->setContentSize(kKumaWindowSize);
    kuma->setAnchorPoint({0.5f, 0.5f});
    kuma->setPosition(kWindowHidden);
    spBase_->addChild(kuma);
    windowKuma_ = kuma.get();
    for (WeakPtr<Node>* slot : {&windowStamp_, &windowEnemy_}) {
        auto window = Node::create();
        window->setPosition(kWindowHidden);
        spBase_->addChild(window);
        *slot = window.get();
    }
    // With no window shown, the showWindow call below has nothing to slide out and cannot take its
    // branch that leaves for home.
    windowCurrnet_ = nullptr;
    createKumaInfo();
    showWindow(windowKuma_.get());
}

void SC_Bear::showHelp() {
    if (GameHeader* header = spHeader_.get()) header->showSimpleDialog(kHelpImage);
}

// --- windows ------------------------------------------------------------------------------

void SC_Bear::showWindow(Node* window) {
    if (!window) return;
    Node* shown = windowCurrnet_.get();
    if (shown == window) {
        if (window == windowKuma_.get()) goBack();
        return;
    }
    if (shown) {
        // A slide still under way would otherwise pull against the new one.
        shown->stopAllActions();
        shown->runAction(MoveTo::create(kSlideTime, kWindowGone));
    }
    window->stopAllActions();
    // Starts from wherever the window stands: from the left at x -320 the first time, but from the
    // right at x 960 once it has been slid out.
    window->runAction(MoveTo::create(kSlideTime, kWindowShown));
    windowCurrnet_ = window;
    const char* title = kTitleKuma;
    if (window == windowEnemy_.get()) title = kTitleEnemy;
    if (window == windowStamp_.get()) title = kTitleStamp;
    if (GameHeader* header = spHeader_.get()) header->getTxTitle()->setString(tr(title));
}

// --- status window ------------------------------------------------------------------------

RefPtr<Sprite> SC_Bear::createSlotBar(const char* name, const std::string& title) {
    auto bar = Utils::createWhiteBox(kSlotBarSize);
    bar->setName(name);
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->addChild(Utils::createTextNormalFont(title, kSlotBarTitleSize, kSlotBarTitlePosition));
    return bar;
}

void SC_Bear::createKumaInfo() {
    Sprite* window = windowKuma_.get();
    if (!window) return;
    window->removeAllChildren();
    // Held by its right edge, so the pop after a raise grows to the left, off the row labels.
    auto kuma = Sprite::create(kKumaImage);
    kuma->setScale(kKumaScale);
    kuma->setAnchorPoint({1.0f, 0.5f});
    // Moves the right edge out by half the scaled width, so the picture still centres on x 190 at
    // normal scale. A picture 200 wide is drawn 160 wide: its right edge sits at 270 and its left
    // at 110.
    kuma->setPosition(kKumaPosition.x + kuma->getContentSize().width * kKumaScale / 2, kKumaPosition.y);
    window->addChild(kuma, 0, kTagKumaPicture);
    for (const BearStatusRow& row : kStatusRows) createKumaStatusUi(row);
    RefChara* player = GameManager::getInstance()->getRefPlayerChara();
    createPlayerStampUi(player);
    createNakamaUi(player);
    if (Node* allies = window->getChildByName(kNakamaBarName)) allies->setPosition(kNakamaBarPosition);
}

void SC_Bear::createKumaStatusUi(const BearStatusRow& row) {
    Sprite* window = windowKuma_.get();
    RefChara* player = GameManager::getInstance()->getRefPlayerChara();
    if (!window || !player) return;
    // Dropping the old row of this name lets the same call either build the row or refresh it.
    window->removeChildByName(row.label);
    const int32_t level = (player->*row.status)()->getMax();

    auto node = Node::create();
    node->setName(row.label);
    node->setPosition(row.position);
    node->addChild(Utils::createTextNormalFont(row.label, kRowTextSize, {0, 0}));
    node->addChild(Utils::createTextNormalFont(formatString("%d", level), kRowTextSize, kRowLevelPosition));
    auto icon = Sprite::create(kMoneyIcon);
    icon->setScale(kMoneyIconScale);
    icon->setPosition(kMoneyIconPosition);
    node->addChild(icon);
    node->addChild(
        Utils::createTextNormalFont(formatString("%d", statusPrice(level, row)), kPriceSize, kPricePosition));

    auto button = Utils::createButton(kLevelUpImage, "", "", kLevelUpTitleSize, kLevelUpPosition);
    button->setScale(kLevelUpScale);
    WeakPtr<SC_Bear> self(this);
    // The listener keeps this address, so row must be an entry of the static table, which outlives
    // the button.
    const BearStatusRow* chosen = &row;
    button->addClickEventListener([self, chosen](Button*) {
        if (SC_Bear* bear = self.get()) bear->raiseStatus(*chosen);
    });
    node->addChild(button);
    window->addChild(node);
}

void SC_Bear::raiseStatus(const BearStatusRow& row) {
    GameManager* gm = GameManager::getInstance();
    RefChara* player = gm->getRefPlayerChara();
    if (!player) return;
    RefStatus* status = (player->*row.status)();
    const int32_t level = status->getMax();
    // Worked out before the raise, so the charge is the price for the level held now, not the next
    // one.
    const int32_t price = statusPrice(level, row);
    // Money first: a poor player at the cap hears about the money.
    if (gm->getMoney() < price) {
        MessageBox::show(trf(kNoMoneyText, price), tr(kNoMoneyTitle));
        return;
    }
    // Landing exactly on the cap is refused too: HP may go from 190 to 195, but at 195 the next 5
    // would make 200 and is turned down.
    if (int64_t(level) + row.step >= row.cap) {
        MessageBox::show(tr(kMaxText), tr(kMaxTitle));
        return;
    }
    status->setMax(clampStatus(int64_t(status->getMax()) + row.step));
    // The current value rises by the same step as the maximum, so the gap between them stays
    // unless the clamp cuts in.
    status->setValue(clampStatus(int64_t(status->getValue()) + row.step));
    // The raised status and its payment go into one saveTogether call, so they are handed over as
    // a unit.
    gm->saveTogether([&] {
        gm->saveChara(*player);
        gm->addMoney(-price, spHeader_.get());
    });
    popKumaPicture(row.picture);
    // Shows the new level and next price. This removes the pressed button along with the old row;
    // row itself stays valid because it lives in the static table.
    createKumaStatusUi(row);
}

void SC_Bear::popKumaPicture(const char* picture) {
    Sprite* window = windowKuma_.get();
    auto* kuma = window ? window->getChildByTag<Sprite>(kTagKumaPicture) : nullptr;
    if (!kuma) return;
    // The row's picture stays after the pop; the usual one returns when createKumaInfo rebuilds
    // the window.
    kuma->setTexture(picture);
    kuma->stopAllActions();
    // Jumps to 1.5 and shrinks back to 0.8, so pressing again in mid-pop restarts it from full
    // size.
    kuma->setScale(kKumaPopScale);
    kuma->runAction(ScaleTo::create(kKumaPopTime, kKumaScale));
}

void SC_Bear::goBack() { SceneRegistry::replaceRunning(kHomeScene); }

}  // namespace bb
