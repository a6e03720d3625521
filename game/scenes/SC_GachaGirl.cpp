/*
 * Builds the shop screen on tagged layers and walks a purchase from a price button through the
 * checks to a yes/no question and on to the draw. A click enters goGachaConfirm, which either
 * answers in the speech balloon or hides the buttons and puts up the question. Declining restores
 * the buttons, while accepting hands the chosen gacha and the header to GameManager. The balloon
 * is the single channel for messages, and each new text replaces the last. Layers are fetched by
 * tag, so they must exist before anything else is built.
 */
#include "game/scenes/SC_GachaGirl.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/battle/BackGroundSprite.h"
#include "game/battle/LayerManager.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/core/Motion.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneRegistry.h"
#include "game/data/StampFactory.h"
#include "game/scenes/BackKey.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/SC_Gacha.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr Size kLayerManagerSize{1000000, 2000};
// A tag has to be listed here for getLayer to find its layer. The builders use that result without
// a null check.
const int kLayerTags[] = {SC_GachaGirl::kLayerChara, SC_GachaGirl::kLayerButton, SC_GachaGirl::kLayerMsg,
                          SC_GachaGirl::kLayerConfirm, SC_GachaGirl::kLayerHeader};

constexpr const char* kGirlImage = "gacha_girl.png";
constexpr float kGirlX = 200;
constexpr float kGirlJump = 100;
constexpr float kGirlJumpTime = 0.1f;
constexpr const char* kBisukuatImage = "bisukuat_normal.png";
constexpr float kBisukuatX = 500;
constexpr float kBisukuatDy = -100;
constexpr float kBisukuatScale = 0.5f;
constexpr float kBisukuatBob = 50;
constexpr float kBisukuatBobTime = 0.3f;

constexpr const char* kShopButtonImage = "home_btn_normal.png";
constexpr float kShopButtonTitleSize = 35;
constexpr Color3B kNotOnSale{150, 150, 150};

constexpr const char* kBalloonImage = "frame_msg.png";
constexpr Rect kBalloonCapInsets{20, 20, 160, 60};
constexpr float kBalloonFontSize = 32;
// The balloon hangs under the header right of the girl (x 40..360, her hat up to y = 868), so it
// never covers her; its text wraps to that column and a long question shrinks to fit above the
// mascot.
constexpr Vec2 kBalloonTopLeft{370, 975};
// Limits for the text alone. With the padding added, the balloon spans at most 260 x 380, so from
// its top left corner it reaches x = 630 and down to y = 595.
constexpr Size kBalloonText{240, 330};
constexpr float kBalloonPadX = 10, kBalloonPadTop = 20, kBalloonPadBottom = 30;
// Each price button says which gacha it is.
constexpr float kGachaNameSize = 24;
constexpr float kGachaNameDy = 68;
constexpr Size kGachaNameFit{170, 0};
constexpr Color4B kGachaNameColor{255, 255, 255, 255};
constexpr const char* kBackdrop = "bg_menu.png";

constexpr Size kConfirmSize{640, 1136};
constexpr Vec2 kConfirmCentre{320, 568};
constexpr const char* kNoImage = "btn_no.png";
constexpr Vec2 kNoPosition{200, 300};
constexpr const char* kOkImage = "btn_ok.png";
constexpr Vec2 kOkPosition{440, 300};
constexpr float kConfirmTitleSize = 40;

// The ranks the speech lists; the two rarest are never promised.
struct ListedRank {
    int rank;
    const char* line;
};
const ListedRank kListedRanks[] = {
    {STAMP_RANK_NORMAL, "・ノーマル\n"},
    {STAMP_RANK_MAMA_RARE, "・まあまあレア\n"},
    {STAMP_RANK_MAJI_RARE, "・マジレア\n"},
};

// Lists a rank only if the gacha holds tickets for it. With weights above 0 for normal alone, the
// speech has one bullet between the opening and closing lines.
std::string offerText(const RefGacha& gacha) {
    std::string text = trf("%sは以下が手に入るわ。\n\n", gacha.getName().c_str());
    for (const ListedRank& listed : kListedRanks) {
        if (SC_Gacha::weightOf(gacha, listed.rank) > 0) text += tr(listed.line);
    }
    return text + tr("\nさあ引いてみましょう！\n");
}

RefPtr<Sprite> centredSprite(const char* file, Vec2 position) {
    auto sprite = Sprite::create(file);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(position);
    return sprite;
}

}  // namespace

// --- creation ---------------------------------------------------------------------------

RefPtr<Scene> SC_GachaGirl::createScene(const std::string&) { return Scene::createWith(create()); }

void SC_GachaGirl::registerScene() {
    SceneRegistry::add(kName, [](const SceneArgs&) { return createScene(""); });
}

RefPtr<SC_GachaGirl> SC_GachaGirl::create() { return createWithInit<SC_GachaGirl>(); }

SC_GachaGirl::SC_GachaGirl() = default;
SC_GachaGirl::~SC_GachaGirl() = default;

// These setters swap only the held reference. They neither add nor remove a node in the scene
// tree, and a button set this way gets no click listener here.
void SC_GachaGirl::setLayerManager(LayerManager* manager) { layerManager_ = RefPtr<LayerManager>(manager); }
void SC_GachaGirl::setSpHeader(GameHeader* header) { spHeader_ = RefPtr<GameHeader>(header); }
void SC_GachaGirl::setGirl(Sprite* girl) { girl_ = RefPtr<Sprite>(girl); }
void SC_GachaGirl::setBisukuat(Sprite* bisukuat) { bisukuat_ = RefPtr<Sprite>(bisukuat); }
void SC_GachaGirl::setBtnGachaA(Button* button) { btnGachaA_ = RefPtr<Button>(button); }
void SC_GachaGirl::setBtnGachaB(Button* button) { btnGachaB_ = RefPtr<Button>(button); }
void SC_GachaGirl::setBtnGachaC(Button* button) { btnGachaC_ = RefPtr<Button>(button); }

// --- building ------------------------------------------------------------------------------

bool SC_GachaGirl::init() {
    // buildLayers must come before the other steps that put nodes on a tagged layer. The welcome
    // text also needs it, since updateMsg silently does nothing without its layer.
    if (!Layer::init()) return false;
    setName(kName);
    buildLayers();
    buildBackdrop();
    buildHeader();
    buildCharas();
    buildButtons();
    buildBackButton();
    updateMsg(tr(kWelcomeMsg));
    return true;
}

void SC_GachaGirl::buildLayers() {
    layerManager_ = LayerManager::create();
    layerManager_->setContentSize(kLayerManagerSize);
    for (const int tag : kLayerTags) layerManager_->addLayer(BackGroundSprite::create(), tag, {0, 0});
    addChild(layerManager_);
}

// Added to the scene itself rather than to a tagged layer. The negative order keeps it behind the
// layer manager although it is added later.
void SC_GachaGirl::buildBackdrop() { addChild(Utils::createBackdrop(kBackdrop), -1); }

void SC_GachaGirl::buildHeader() {
    // The reference is kept because goGacha passes this header on when the draw opens.
    spHeader_ = GameManager::getInstance()->setupHeader(kTitle);
    getLayer(kLayerHeader)->addChild(spHeader_);
}

void SC_GachaGirl::buildCharas() {
    // Heights follow the window: at 1136 high the girl is centred at y = 568 and the mascot starts
    // at 468.
    const float midY = Director::getInstance()->getWinSize().height * 0.5f;
    Node* charas = getLayer(kLayerChara);
    girl_ = centredSprite(kGirlImage, {kGirlX, midY});
    charas->addChild(girl_);

    bisukuat_ = centredSprite(kBisukuatImage, {kBisukuatX, midY + kBisukuatDy});
    bisukuat_->setScale(kBisukuatScale);
    // The two relative moves must cancel out, or the mascot would drift a little further on every
    // 0.6 second cycle.
    Motion()
        .move({0, kBisukuatBob}, kBisukuatBobTime)
        .move({0, -kBisukuatBob}, kBisukuatBobTime)
        .runForeverOn(bisukuat_.get());
    charas->addChild(bisukuat_);
}

void SC_GachaGirl::buildButtons() {
    struct ShopButton {
        const char* title;
        Vec2 position;
        StampGacha kind;
        // Pointer to the field that receives the button, so one loop can fill three separate
        // members.
        RefPtr<Button> SC_GachaGirl::*member;
    };
    // The titles are fixed text, while the money check reads the cost from the gacha. A price
    // change has to be made in both places.
    const ShopButton kShopButtons[] = {
        {"＄300", {150, 200}, GACHA_NORMAL, &SC_GachaGirl::btnGachaA_},
        {"＄700", {320, 200}, GACHA_MAMA, &SC_GachaGirl::btnGachaB_},
        {"＄???", {490, 200}, GACHA_MARVELOUS, &SC_GachaGirl::btnGachaC_},
    };
    Node* buttons = getLayer(kLayerButton);
    for (const ShopButton& shop : kShopButtons) {
        auto button =
            Utils::createButton(kShopButtonImage, "", tr(shop.title), kShopButtonTitleSize, shop.position);
        // The kind is copied into the listener because the table is local to this function. The
        // gacha itself is created again on each click.
        button->addClickEventListener([this, kind = shop.kind](Button*) { goGachaConfirm(kind); });
        buttons->addChild(button);
        // Without a gacha for the kind, the button still appears but has no name above it, and a
        // click ends in the logged error of goGachaConfirm.
        if (const RefPtr<RefGacha> gacha = StampFactory::getInstance()->createGacha(shop.kind)) {
            auto name = Label::createWithTTF(gacha->getName(), Utils::kFontName, kGachaNameSize);
            name->setTextColor(kGachaNameColor);
            name->enableOutline({0, 0, 0, 255}, 3);
            name->setFitSize(kGachaNameFit);
            name->setPosition(shop.position + Vec2{0, kGachaNameDy});
            buttons->addChild(name);
        }
        this->*shop.member = button;
    }
    // The marvelous gacha is on show but not on sale yet, and greyed so it reads that way.
    btnGachaC_->setEnabled(false);
    if (Sprite* picture = btnGachaC_->getNormalSprite()) picture->setColor(kNotOnSale);
}

void SC_GachaGirl::buildBackButton() {
    auto back = GameManager::getInstance()->createBackButton();
    back->addClickEventListener([this](Button*) { goHome(); });
    // Sharing the layer with the price buttons means the back button is hidden along with them
    // while a question is open.
    getLayer(kLayerButton)->addChild(back);
    BackKey::setAction(this, [this] { goHome(); });
}

// --- the shop -----------------------------------------------------------------------------

Node* SC_GachaGirl::getLayer(int tag) const {
    // Null before buildLayers has run, or for a tag that was never added.
    return layerManager_ ? layerManager_->getChildByTag(tag) : nullptr;
}

void SC_GachaGirl::updateMsg(const std::string& text) {
    Node* layer = getLayer(kLayerMsg);
    if (!layer) return;
    layer->removeAllChildren();
    auto balloon = Scale9Sprite::create(kBalloonImage, kBalloonCapInsets);
    auto label = Label::createWithTTF(text, Utils::kFontName, kBalloonFontSize);
    label->setTextColor({0, 0, 0, 255});
    label->setAnchorPoint({0, 1});
    label->setMaxLineWidth(kBalloonText.width);
    label->setFitSize(kBalloonText);
    // Read only after the wrap width and fit size are set, because the balloon is sized from it. A
    // 200 x 100 text gives a 220 x 150 balloon with the label's top at y = 130, leaving 20 above
    // and 30 below.
    const Size textSize = label->getContentSize();
    label->setPosition(kBalloonPadX, textSize.height + kBalloonPadBottom);
    balloon->addChild(label);
    balloon->setContentSize(
        {textSize.width + 2 * kBalloonPadX, textSize.height + kBalloonPadTop + kBalloonPadBottom});
    // Anchored at the top left, so longer text makes the balloon grow downwards and its top edge
    // stays put.
    balloon->setAnchorPoint({0, 1});
    balloon->setPosition(kBalloonTopLeft);
    layer->addChild(balloon);
}

// The order of checks decides the answer: a player who holds everything this gacha yields is told
// so even when also short of money.
void SC_GachaGirl::goGachaConfirm(StampGacha kind) {
    getLayer(kLayerConfirm)->removeAllChildren();
    const RefPtr<RefGacha> gacha = StampFactory::getInstance()->createGacha(kind);
    if (!gacha) {
        logError("SC_GachaGirl: no gacha of kind %d", static_cast<int>(kind));
        return;
    }
    if (checkGachaStampMax(*gacha)) {
        updateMsg(tr(kStampMaxMsg));
        return;
    }
    // Having exactly the price is enough: 300 passes for a cost of 300, 299 does not.
    if (GameManager::getInstance()->getMoney() < gacha->getCostMonety()) {
        updateMsg(tr(kNoMoneyMsg));
        Motion().move({0, kGirlJump}, kGirlJumpTime).move({0, -kGirlJump}, kGirlJumpTime).runOn(girl_.get());
        return;
    }
    // Hidden so that no other gacha can be picked while the question is open. Declining is what
    // shows the buttons again in this scene.
    getLayer(kLayerButton)->setVisible(false);
    updateMsg(offerText(*gacha));
    showConfirm(gacha);
}

void SC_GachaGirl::showConfirm(const RefPtr<RefGacha>& gacha) {
    auto modal = Node::create();
    modal->setAnchorPoint({0.5f, 0.5f});
    modal->setContentSize(kConfirmSize);
    // Centre and size put the modal's lower left corner at (0, 0), so the button positions inside
    // it equal layer coordinates.
    modal->setPosition(kConfirmCentre);
    Utils::modalNode(modal.get());

    // Shared by the no button and the back key, so both ways out leave the shop in the same state.
    const auto decline = [this] {
        getLayer(kLayerConfirm)->removeAllChildren();
        updateMsg(tr(kThinkMsg));
        getLayer(kLayerButton)->setVisible(true);
    };
    auto no = Utils::createButton(kNoImage, "", "", kConfirmTitleSize, kNoPosition);
    no->addClickEventListener([decline](Button*) { decline(); });
    modal->addChild(no);
    // Escape answers no rather than leaving the shop with the question open.
    BackKey::setAction(modal.get(), decline);

    auto ok = Utils::createButton(kOkImage, "", "", kConfirmTitleSize, kOkPosition);
    // The listener holds its own reference, keeping the gacha alive after goGachaConfirm has
    // returned and dropped its local one.
    ok->addClickEventListener([this, gacha](Button*) { goGacha(gacha.get()); });
    modal->addChild(ok);
    getLayer(kLayerConfirm)->addChild(modal);
}

// Repeats none of the checks, so callers are expected to come through goGachaConfirm.
void SC_GachaGirl::goGacha(RefGacha* gacha) {
    GameManager::getInstance()->goGachaScene(spHeader_.get(), gacha);
}

bool SC_GachaGirl::checkGachaRankMax(int rank) {
    const GameManager& gm = *GameManager::getInstance();
    for (const auto& stamp : gm.getStampList()) {
        // isGetStamp is compared as a number of copies, not as a yes or no. One stamp of the rank
        // below the limit settles the answer.
        if (stamp->getRank() == rank && gm.isGetStamp(*stamp) < GameManager::kStampNumMax) return false;
    }
    return true;
}

bool SC_GachaGirl::checkGachaStampMax(const RefGacha& gacha) {
    // Ranks without tickets are skipped: if only 10 and 20 carry weight, an unfilled stamp of rank
    // 30 does not keep the gacha open. A gacha with no weight at all counts as full and is
    // refused.
    for (const int rank : SC_Gacha::kRanks) {
        if (SC_Gacha::weightOf(gacha, rank) >= 1 && !checkGachaRankMax(rank)) return false;
    }
    return true;
}

void SC_GachaGirl::goHome() { SceneRegistry::replaceRunning(scenenames::kHome); }

}  // namespace bb
