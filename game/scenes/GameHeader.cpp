/*
 * Builds the bar across the top of a menu screen and opens dialogs over the scene beneath it. init
 * adds the title, the money text and two hidden corner buttons as children, and keeps weak links
 * through which the other methods reach them. Dialogs go into BaseNode, which must be set first:
 * without it the request is logged and dropped. The pause button stops the Director and then adds
 * the settings dialog, while closing the image popup resumes the Director.
 */
#include "game/scenes/GameHeader.h"

#include "engine/action/DelayTime.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/core/Motion.h"
#include "game/scenes/BackKey.h"
#include "game/scenes/SettingsDialog.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr Vec2 kPosition{320, 1086};
constexpr Size kSize{640, 200};
constexpr float kTitleSize = 40;
// The middle of the 640 by 200 bar, so the 600-wide fit below leaves 20 free on each side.
constexpr Vec2 kTitlePosition{320, 100};
// The title row spans the bar; a long Ma name shrinks rather than running off both edges.
constexpr Size kTitleFit{600, 0};
constexpr const char* kMoneyIcon = "ui_money_doll.png";
constexpr Vec2 kMoneyIconPosition{40, 40};
constexpr float kMoneyIconScale = 0.3f;
constexpr float kMoneySize = 44;
constexpr Vec2 kMoneyPosition{100, 40};
constexpr int kMoneyOutline = 5;
constexpr float kCornerButtonTitleSize = 80;
constexpr float kCornerButtonScale = 0.55f;
constexpr const char* kPauseImage = "btn_pause.png";
constexpr Vec2 kPausePosition{530, 40};
constexpr const char* kHelpImage = "btn_help.png";
constexpr Vec2 kHelpPosition{590, 40};
// The money text pops when the amount changes.
constexpr int kPulseTag = 1;
constexpr float kPulseScale = 1.3f;
constexpr float kPulseHalf = 0.2f;

// The image popup's close button and its pop-in.
constexpr const char* kCloseImage = "btn_close.png";
constexpr float kCloseTitleSize = 50;
// Under the picture and above a screen's bottom row of buttons (its back button reaches y = 90).
constexpr Vec2 kClosePosition{320, 150};
constexpr float kPopDelay = 0.3f;
constexpr float kPopGrow = 0.3f;
constexpr float kPopOvershoot = 1.2f;
constexpr float kPopSettle = 0.1f;

// Made hidden; a scene reveals the ones it uses.
RefPtr<Button> cornerButton(const char* image, Vec2 position) {
    auto button = Utils::createButton(image, "", "", kCornerButtonTitleSize, position);
    button->setScale(kCornerButtonScale);
    button->setVisible(false);
    return button;
}

}  // namespace

RefPtr<GameHeader> GameHeader::create() { return createWithInit<GameHeader>(); }

bool GameHeader::init() {
    if (!Sprite::init(kImage)) return false;
    setAnchorPoint({0.5f, 0.5f});
    setPosition(kPosition);
    setContentSize(kSize);
    setLocalZOrder(kZOrder);
    buildTitle();
    buildMoney();
    buildButtons();
    return true;
}

void GameHeader::buildTitle() {
    auto title = Label::createWithTTF("", Utils::kFontName, kTitleSize);
    title->setTextColor({255, 255, 255, 255});
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(kTitlePosition);
    title->setFitSize(kTitleFit);
    addChild(title, 0, kTagTitle);
    // The link is weak: being a child of the bar is what keeps the label alive after this
    // function.
    setTxTitle(title.get());
}

void GameHeader::buildMoney() {
    auto icon = Utils::createButton(kMoneyIcon, "", "", Button::kDefaultTitleSize, kMoneyIconPosition);
    icon->setScale(kMoneyIconScale);
    addChild(icon);
    setBtnMoney(icon.get());

    auto money = Label::createWithTTF("00000", Utils::kFontName, kMoneySize);
    money->setTextColor({255, 255, 255, 255});
    money->enableOutline({0, 0, 0, 255}, kMoneyOutline);
    // Held by its left edge, so longer amounts grow to the right, away from the icon.
    money->setAnchorPoint({0, 0.5f});
    money->setPosition(kMoneyPosition);
    addChild(money, 0, kTagMoney);
    setTxMoney(money.get());
}

void GameHeader::buildButtons() {
    auto pause = cornerButton(kPauseImage, kPausePosition);
    pause->addClickEventListener([this](Button*) { onPause(); });
    addChild(pause);
    setBtnPause(pause.get());

    // No listener is set here: the scene that shows this button adds its own, as SC_Bear does.
    auto help = cornerButton(kHelpImage, kHelpPosition);
    addChild(help);
    setBtnHelp(help.get());
}

void GameHeader::showMoney(int money) {
    Label* text = getTxMoney();
    if (!text) return;
    text->setString(formatString("%d", money));
    // A pulse still running from the last change starts over from the normal size.
    text->stopActionByTag(kPulseTag);
    text->setScale(1.0f);
    // Grows to 1.3 and back in 0.4 seconds; the tag lets the next call stop this pulse without
    // touching other actions on the label.
    Motion().scaleTo(kPulseScale, kPulseHalf).scaleTo(1.0f, kPulseHalf).tagged(kPulseTag).runOn(text);
}

void GameHeader::onPause() {
    // Without a place for the dialog a paused game could never be resumed.
    if (!getBaseNode()) {
        logError("GameHeader: pause pressed but no BaseNode is set");
        return;
    }
    Director::getInstance()->pause();
    showHelpDialog();
}

// Does not pause by itself; onPause does that first. BaseNode is checked again because a scene can
// call this directly.
void GameHeader::showHelpDialog() {
    Node* base = getBaseNode();
    if (!base) {
        logError("GameHeader: no BaseNode for the settings dialog");
        return;
    }
    base->addChild(SettingsDialog::create());
}

void GameHeader::showSimpleDialog(const std::string& image) {
    Node* base = getBaseNode();
    if (!base) {
        logError("GameHeader: no BaseNode for the popup %s", image.c_str());
        return;
    }
    auto popup = Utils::createDialogRoot();
    auto picture = Sprite::create(image);
    Utils::addNodePositionCenter(popup.get(), picture);
    picture->setScale(0);
    // From scale 0 the picture waits 0.3 s, grows past full size to 1.2 in 0.3 s, then settles at
    // 1, 0.7 s in all.
    Motion().wait(kPopDelay).scaleTo(kPopOvershoot, kPopGrow).scaleTo(1.0f, kPopSettle).runOn(picture.get());

    auto close = Utils::createButton(kCloseImage, "", "", kCloseTitleSize, kClosePosition);
    // Weak, because the popup holds the button and the button holds this closure: a strong link
    // would close a cycle and keep the popup from being freed.
    WeakPtr<Node> weakPopup(popup.get());
    auto closePopup = [weakPopup] {
        // Removal can destroy the button that holds this closure, so nothing captured is used
        // after it.
        if (Node* p = weakPopup.get()) p->removeFromParent();
        Director::getInstance()->resume();
    };
    close->addClickEventListener([closePopup](Button*) { closePopup(); });
    // Escape finds the popup's action ahead of the scene's own, and BackKey drops the entry once
    // the popup is gone.
    BackKey::setAction(popup.get(), closePopup);
    popup->addChild(close);
    base->addChild(popup);
}

}  // namespace bb
