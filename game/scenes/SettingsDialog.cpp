/*
 * Builds the pause dialog: language buttons, sound switches, credit banners and the ways out. init
 * sets up the dialog root and then fills one panel, with small tables describing the switches and
 * the credits so that a loop can build each group. Changes of language and sound take effect when
 * tapped, with no step to confirm them. The dialog is left either through close, which returns to
 * the battle, or through confirmGoHome, which gives the battle up; both have to resume the
 * Director.
 */
#include "game/scenes/SettingsDialog.h"

#include <iterator>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneRegistry.h"
#include "game/core/SoundUtil.h"
#include "game/scenes/BackKey.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

// Opaque: the battle behind is veiled already, and through a see-through panel it fought with the texts.
constexpr uint8_t kPanelOpacity = 255;
// The dialog opens only from the battle's pause button: its title says the game stands still.
constexpr const char* kTitle = "ポーズ中";
constexpr float kTitleSize = 44;
// This and the positions below are in the panel's coordinates, because the nodes are added to
// panel_ and not to the dialog itself.
constexpr Vec2 kTitlePosition{300, 585};
constexpr Color4B kTitleColor{110, 70, 40, 255};
constexpr float kSwitchLabelSize = 48;
constexpr float kSwitchLabelX = 200;
constexpr float kSwitchBoxX = 400;
constexpr const char* kCheckOff = "ui_checkbox_off.png";
constexpr const char* kCheckOn = "ui_checkbox_on.png";
constexpr float kCreditTextSize = 30;
constexpr float kCreditTextX = 150;
constexpr float kCreditBannerX = 400;
constexpr float kBannerTitleSize = 0;
constexpr const char* kCloseImage = "btn_close.png";
constexpr float kCloseTitleSize = 50;
constexpr Vec2 kClosePosition{450, 0};
constexpr const char* kHomeImage = "btn_result_home.png";
constexpr float kHomeTitleSize = 40;
constexpr Vec2 kHomePosition{150, 0};
constexpr const char* kHomeScene = scenenames::kHome;
constexpr const char* kLanguageImage = "home_btn_normal.png";
constexpr float kLanguageY = 425;  // between the two sound switches, under the title
constexpr float kLanguageScale = 0.7f;
constexpr float kLanguageTitleSize = 34;
constexpr float kLanguageFirstX = 200;
// Button i stands at x = 200 + 200 * i: the first at 200, the second at 400.
constexpr float kLanguageStepX = 200;
constexpr Color3B kLanguageOther{150, 150, 150};

// Each switch shows the saved flag and saves (and applies) every flip at once.
struct SoundSwitch {
    const char* label;
    float y;
    // Member pointers let one loop build both switches: saved reads the flag from the game
    // manager, and apply hands a new value to SoundUtil.
    bool (GameManager::*saved)() const;
    void (SoundUtil::*apply)(bool);
};
const SoundSwitch kSoundSwitches[] = {
    {"BGM", 500, &GameManager::getBgmVolumeFlag, &SoundUtil::setBgmVolumeFlag},
    {"SE", 350, &GameManager::getSeVolumeFlag, &SoundUtil::setSeVolumeFlag},
};
static_assert(std::size(kSoundSwitches) == 2, "the dialog keeps one check box per switch");

// Who made what the game uses; each banner opens the maker's page, an address from the settings.
struct CreditRow {
    const char* text;
    const char* banner;
    std::string Settings::Links::*link;
    float y;
};
const CreditRow kCredits[] = {
    {"フォント", "banner_credit_font.png", &Settings::Links::credit1, 250},
    {"サウンド", "banner_credit_sound.png", &Settings::Links::credit2, 150},
};

// The address is read at the time of the tap. An empty one gives a toast over the dialog, while a
// browser that does not open leaves just a line in the log.
void openCredit(const CreditRow& row, Node* dialog) {
    const std::string& url = Services::settings().links.*row.link;
    if (url.empty()) {
        logInfo("credit banner %s: no address set", row.banner);
        Utils::showToast(dialog, tr(Utils::kNoLinkToast));
        return;
    }
    if (!Services::host().openUrl(url)) logWarn("credit banner %s: the browser did not open", row.banner);
}

}  // namespace

RefPtr<SettingsDialog> SettingsDialog::create() { return createWithInit<SettingsDialog>(); }

bool SettingsDialog::init() {
    if (!Node::init()) return false;
    Utils::setupDialogRoot(this);
    // Comes before the other build methods, which add their nodes to panel_ without checking it.
    buildPanel();
    buildTitle();
    buildLanguageButtons();
    buildSoundSwitches();
    buildCredits();
    buildCloseButton();
    buildHomeButton();
    // The back key does the same as the close button, so the game is resumed on that way out too.
    BackKey::setAction(this, [this] { close(); });
    return true;
}

void SettingsDialog::buildPanel() {
    auto panel = Sprite::create(kPanelImage);
    panel->setOpacity(kPanelOpacity);
    Utils::addNodePositionCenter(this, panel);
    panel_ = panel;
}

void SettingsDialog::buildTitle() {
    auto title = Utils::createTextNormalFont(tr(kTitle), kTitleSize, kTitlePosition, {0.5f, 0.5f});
    title->setTextColor(kTitleColor);
    title->setName("txTitle");
    panel_->addChild(title);
}

// Each language's button is titled in that language, so a player lost in the other one finds it.
void SettingsDialog::buildLanguageButtons() {
    const auto& languages = Lang::languages();
    for (size_t i = 0; i < languages.size(); ++i) {
        // Copied here and captured by value below, because the handler runs after this loop has
        // ended.
        const std::string code = languages[i].code;
        auto button = Utils::createButton(kLanguageImage, "", languages[i].name, kLanguageTitleSize,
                                          {kLanguageFirstX + kLanguageStepX * float(i), kLanguageY});
        button->setScale(kLanguageScale);
        button->addClickEventListener([this, code](Button*) { chooseLanguage(code); });
        panel_->addChild(button);
        // Kept in the order of Lang::languages(), since showCurrentLanguage pairs the two lists by
        // index.
        languages_.push_back(button);
    }
    showCurrentLanguage();
}

// Saved at once; the screens built from now on speak it (this one keeps its texts until left).
void SettingsDialog::chooseLanguage(const std::string& code) {
    // A tap on the current language ends here without calling Lang::use, and a code that Lang::use
    // refuses is neither saved nor highlighted.
    if (code == Lang::current() || !Lang::use(code)) return;
    GameManager::getInstance()->setLanguage(code);
    showCurrentLanguage();
}

void SettingsDialog::showCurrentLanguage() {
    const auto& languages = Lang::languages();
    // Stops at the end of the shorter list and passes over a button that no longer exists. White
    // leaves the current language's picture untinted; the others turn grey.
    for (size_t i = 0; i < languages_.size() && i < languages.size(); ++i) {
        Button* button = languages_[i].get();
        if (button)
            button->setColor(Lang::current() == languages[i].code ? Color3B::white() : kLanguageOther);
    }
}

void SettingsDialog::buildSoundSwitches() {
    for (size_t i = 0; i < std::size(kSoundSwitches); ++i) {
        const SoundSwitch& s = kSoundSwitches[i];
        panel_->addChild(
            Utils::createTextNormalFont(s.label, kSwitchLabelSize, {kSwitchLabelX, s.y}, {0.5f, 0.5f}));
        auto box = CheckBox::create(kCheckOff, kCheckOn);
        box->setPosition(kSwitchBoxX, s.y);
        // Set before the listener is attached, so showing the saved flag does not count as a flip.
        box->setSelected((GameManager::getInstance()->*s.saved)());
        const auto apply = s.apply;
        // Captures the function pointer alone, so the handler does not depend on the dialog or the
        // loop. Selected passes true, any other event type false.
        box->addEventListener([apply](CheckBox*, CheckBox::EventType type) {
            (SoundUtil::getInstance()->*apply)(type == CheckBox::EventType::Selected);
        });
        panel_->addChild(box);
        // The array has a fixed number of places, which is why the static_assert above ties the
        // table to two rows.
        switches_[i] = box;
    }
}

void SettingsDialog::buildCredits() {
    for (const CreditRow& row : kCredits) {
        panel_->addChild(
            Utils::createTextNormalFont(tr(row.text), kCreditTextSize, {kCreditTextX, row.y}, {0.5f, 0.5f}));
        auto banner = Utils::createButton(row.banner, "", "", kBannerTitleSize, {kCreditBannerX, row.y});
        // row refers to an element of kCredits, which lasts as long as the program, so the
        // reference still holds when the banner is tapped after the loop.
        banner->addClickEventListener([&row, this](Button*) { openCredit(row, this); });
        panel_->addChild(banner);
    }
}

void SettingsDialog::buildCloseButton() {
    auto button = Utils::createButton(kCloseImage, "", "", kCloseTitleSize, kClosePosition);
    button->addClickEventListener([this](Button*) { close(); });
    panel_->addChild(button);
}

// A player still in the opening stages cannot walk out of a battle.
void SettingsDialog::buildHomeButton() {
    auto button = Utils::createButton(kHomeImage, "", "", kHomeTitleSize, kHomePosition);
    // Decided once, as the dialog is built. The button is created either way, so home_ is set even
    // when it is hidden.
    button->setVisible(GameManager::getInstance()->isClearOpening());
    button->addClickEventListener([this](Button*) { confirmGoHome(); });
    panel_->addChild(button);
    home_ = button;
}

void SettingsDialog::close() {
    RefPtr<Node> keep(this);  // removal would free the dialog while its button still runs
    removeFromParent();
    // Without this the battle would stand still with no dialog left to wake it.
    Director::getInstance()->resume();
}

void SettingsDialog::confirmGoHome() {
    // The second handler is empty: declining changes nothing here, and the game stays paused
    // behind the dialog.
    Utils::showConfirmDialog(
        this, tr(kHomeConfirmMessage),
        [] {
            // Leaving counts as a loss. This way out does not pass through close, so it has to
            // resume the Director itself, and it does so before the swap so that home does not
            // start paused.
            GameManager::getInstance()->setMissionState(MissionStatus::Lost);
            Director::getInstance()->resume();
            SceneRegistry::replaceRunning(kHomeScene);
        },
        [] {});
}

}  // namespace bb
