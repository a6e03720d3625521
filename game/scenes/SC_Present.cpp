/*
 * Gives a fixed set of stamps to a player who types the right code. init builds the screen piece
 * by piece; the input box and the two buttons are also kept as weak pointers, since the node tree
 * owns them. The OK button leads to submit, which checks the typed text and, on success, has
 * presentStamp add and show each row of the table below. The back button and the back key share
 * one way out, goHome.
 */
#include "game/scenes/SC_Present.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "engine/ui/MessageBox.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/core/Motion.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneRegistry.h"
#include "game/core/SoundUtil.h"
#include "game/data/StampFactory.h"
#include "game/scenes/BackKey.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

// The screen's own backdrop, like the other menu screens, and a line saying what the box is for.
constexpr const char* kBackground = "bg_menu.png";
constexpr float kPromptSize = 34;
constexpr Vec2 kPromptPosition{320, 820};
constexpr Color4B kPromptColor{110, 70, 40, 255};
constexpr Size kInputSize{320, 100};
constexpr Vec2 kInputPosition{320, 700};
constexpr const char* kInputFrame = "frame_msg.png";
constexpr Rect kInputCapInsets{20, 50, 160, 50};
constexpr const char* kOkImage = "btn_ok.png";
constexpr float kOkTitleSize = 40;
constexpr Vec2 kOkPosition{320, 500};

struct Present {
    const char* stampId;
    Vec2 position;
    float delay;
};
// The delays lie 0.2 s apart, so the pictures pop up from left to right. Growing takes 0.3 s and
// settling 0.2 s, which ends the three at 0.8, 1.0 and 1.2 s.
const Present kPresents[] = {
    {kStampKumaSha, {100, 500}, 0.3f},
    {kStampKumaCoffee, {320, 500}, 0.5f},
    {kStampKumaHiraniHirani, {540, 500}, 0.7f},
};

constexpr float kPopGrow = 0.3f;
constexpr float kPopOvershoot = 1.2f;
constexpr float kPopSettle = 0.2f;

}  // namespace

RefPtr<Scene> SC_Present::createScene(const std::string&) { return Scene::createWith(create()); }

void SC_Present::registerScene() {
    SceneRegistry::add(scenenames::kPresent, [](const SceneArgs&) { return createScene(""); });
}

RefPtr<SC_Present> SC_Present::create() { return createWithInit<SC_Present>(); }

bool SC_Present::init() {
    if (!Layer::init()) return false;
    setName(scenenames::kPresent);
    // The backdrop is added first and the other nodes follow over it.
    buildBackground();
    buildHeader();
    buildPrompt();
    buildInput();
    buildOkButton();
    buildBackButton();
    return true;
}

void SC_Present::buildHeader() { addChild(GameManager::getInstance()->setupHeader(kTitle)); }

void SC_Present::buildBackground() { addChild(Utils::createBackdrop(kBackground)); }

void SC_Present::buildPrompt() {
    auto prompt = Utils::createTextNormalFont(tr(kPrompt), kPromptSize, kPromptPosition, {0.5f, 0.5f});
    prompt->setTextColor(kPromptColor);
    prompt->setHorizontalAlignment(TextHAlignment::Center);
    prompt->setFitSize({600, 0});
    addChild(prompt);
}

void SC_Present::buildInput() {
    auto input = EditBox::create(kInputSize, kInputFrame, kInputCapInsets);
    input->setAnchorPoint({0.5f, 0.5f});
    input->setPosition(kInputPosition);
    input->setInputMode(EditBox::InputMode::Numeric);
    input->setFontColor({0, 0, 0, 255});
    addChild(input);
    input_ = input;
}

void SC_Present::buildOkButton() {
    auto ok = Utils::createButton(kOkImage, "", "", kOkTitleSize, kOkPosition);
    ok->addClickEventListener([this](Button*) { submit(); });
    addChild(ok);
    ok_ = ok;
}

void SC_Present::buildBackButton() {
    auto back = GameManager::getInstance()->createBackButton();
    back->addClickEventListener([this](Button*) { goHome(); });
    addChild(back);
    back_ = back;
    BackKey::setAction(this, [this] { goHome(); });
}

void SC_Present::submit() {
    GameManager& gm = *GameManager::getInstance();
    // If the box is gone, an empty text goes through the same check as a typed one.
    const std::string typed = input_ ? input_->getText() : std::string();
    if (!gm.isAuthPasscode(typed, Services::settings().presentCode)) {
        MessageBox::show(tr(kRefusedText), tr(kRefusedTitle));
        return;
    }
    MessageBox::show(tr(kGrantedText), tr(kGrantedTitle));
    for (const Present& p : kPresents) presentStamp(p.stampId, p.position, p.delay);
    // Marks the code as used once the stamps are given; a refused code has returned above and is
    // not marked.
    gm.usedAuthPasscode(typed);
}

// The stamp is counted before its picture is made, so the gift does not depend on the animation
// being watched to its end. An id the factory does not know is logged and skipped, and the
// remaining presents still follow.
void SC_Present::presentStamp(const std::string& stampId, Vec2 position, float delay) {
    const RefPtr<RefStamp> stamp = StampFactory::getInstance()->createStamp(stampId);
    if (!stamp) {
        logError("SC_Present: no stamp %s to give", stampId.c_str());
        return;
    }
    GameManager::getInstance()->addStampNum(*stamp, 1);
    auto picture = Sprite::create(stamp->getImgId());
    picture->setPosition(position);
    // Scale 0 hides the picture during the delay. It then swells to 1.2, shrinks back to 1, and
    // the sound plays after that.
    picture->setScale(0);
    Motion()
        .wait(delay)
        .scaleTo(kPopOvershoot, kPopGrow)
        .scaleTo(1.0f, kPopSettle)
        .sound(kStampSound)
        .runOn(picture.get());
    addChild(picture);
}

void SC_Present::goHome() { SceneRegistry::replaceRunning(scenenames::kHome); }

}  // namespace bb
