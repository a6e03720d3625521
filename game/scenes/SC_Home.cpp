/*
 * Builds the home scene and runs what happens there each frame. init() creates the layers from
 * back to front, starts the ad listener and the two timers, and only then schedules update(),
 * which checks the reward offer, rotates the banner and makes the bear hop. Nearly all visible
 * nodes hang under spBase_, so later steps need buildBackground() to have run. Taps on buttons and
 * banners that open another scene go through leaveTo(), which restores the ad listener if the
 * change of scene fails, while onExit() does the final clean-up however the scene ends.
 */
#include "game/scenes/SC_Home.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/AdPlugin.h"
#include "engine/services/Clock.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "engine/ui/Button.h"
#include "game/battle/BackGroundSprite.h"
#include "game/battle/LayerManager.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/core/Motion.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneRegistry.h"
#include "game/core/SoundUtil.h"
#include "game/data/RefMission.h"
#include "game/data/RefStage.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/Utils.h"
#include "game/services/SnsInterface.h"

namespace bb {
namespace {

constexpr const char* kBgm = "game_sonorail_5_village10.mp3";
constexpr const char* kTitle = "新宿御苑";

constexpr const char* kBackground = "bg_gyoen.png";
constexpr Size kLayerManagerSize{1000000, 2000};
constexpr int kLayerManagerZ = 10;
constexpr int kBaseZ = 100;

constexpr Vec2 kTreePosition{550, 800};
constexpr const char* kTrunk = "home_tree_eda.png";
constexpr const char* kLeaf01 = "home_tree_leaf01.png";
constexpr const char* kLeaf02 = "home_tree_leaf02.png";
constexpr const char* kKuma = "chara_kuma.png";
constexpr Vec2 kKumaPosition{200, 400};
// Also divides the stamp card's scale and offset in showKumaStamp, because the card is a child of
// the bear and is shrunk along with it.
constexpr float kKumaScale = 0.7f;

constexpr const char* kTreeButton = "home_tree_doll.png";
constexpr Size kTreeButtonSize{100, 160};
// Added to half the trunk's width, in the trunk's own coordinates, since the button is the trunk's
// child.
constexpr float kTreeButtonDx = 20;
constexpr float kTreeButtonY = 300;
// A tap anywhere on the crown harvests as the sign does: players tap the tree itself.
constexpr Rect kCrownTapArea{{300, 640}, {340, 346}};
// Length of one fade; a full blink is a fade in and a fade out, so this button takes 1 second and
// the gacha button 0.6 seconds.
constexpr float kTreeBlinkHalf = 0.5f;
constexpr float kGachaBlinkHalf = 0.3f;

constexpr float kNavTitleSize = 50;
constexpr const char* kBtnMenu = "home_btn_vs_normal.png";
constexpr const char* kBtnKuma = "home_btn_kuma_normal.png";
constexpr const char* kBtnGacha = "home_btn_maho_normal.png";
constexpr const char* kBtnTopic = "home_btn_mail_normal.png";

// Clear of the bottom edge and of the navigation buttons above it.
constexpr Vec2 kBannerPosition{320, 62};

// The throw-away records whose cleared stage says the gacha introduction was seen.
constexpr const char* kGachaOpeningMission = "mission_gacha_opening";
constexpr const char* kGachaOpeningStage = "01";
constexpr const char* kGachaOpeningStory = "gacha_first";

// The bear's idle hop: up, a new picture, down, then one of the idle animations.
// The stamp the bear shows after a hop: a small card held up beside its head, so the bear stays
// the bear (a full-size card in its place hid it most of the time).
constexpr Vec2 kKumaStampOffset{130, 150};
constexpr float kKumaStampScale = 0.35f;
constexpr float kKumaHop = 80;
// Seconds for each half of the hop, so up and down together take 0.3 seconds.
constexpr float kKumaHopTime = 0.15f;
// The rest is this minimum plus pick() % kKumaRestChoices, which gives 3, 4 or 5 seconds.
constexpr int kKumaMinRest = 3;
constexpr int kKumaRestChoices = 3;

using IdleMaker = Motion (*)();

Motion idleJumpInPlace() { return Motion().wait(0.5f).jump({0, 0}, 100, 5, 3.5f); }
// The two hops have opposite offsets, so the bear ends each round where it began and does not
// drift across the screen.
Motion idleSideHops() {
    return Motion().repeat(5, Motion().jump({20, 0}, 30, 1, 0.4f).jump({-20, 0}, 30, 1, 0.4f));
}
// Ends turned to -20, not upright; idleStandUp is the idle that brings the bear back to 0.
Motion idleSway() { return Motion().repeat(5, Motion().turnTo(20, 0.5f).turnTo(-20, 0.5f)); }
Motion idleStandUp() { return Motion().turnTo(0, 0.3f); }

// updateKumaIdle takes the index modulo the size of this array, so a new idle only has to be added
// here. Makers are stored instead of finished motions, and a fresh Motion is built for each hop.
const IdleMaker kKumaIdles[] = {idleJumpInPlace, idleSideHops, idleSway, idleStandUp};

// The unseeded uniform source behind banners and the bear's idle choices.
uint32_t pick() { return Services::uniform().next(); }

RefPtr<Sprite> spriteAt(const char* file, Vec2 position) {
    auto sprite = Sprite::create(file);
    sprite->setPosition(position);
    return sprite;
}

// Run for ever: a button calling for attention.
Motion blink(float half) { return Motion().fadeIn(half).fadeOut(half); }

}  // namespace

// --- creation ---------------------------------------------------------------------------

RefPtr<Scene> SC_Home::createScene(const std::string&) { return Scene::createWith(SC_Home::create()); }

// The scene arguments are dropped: home takes everything it shows from GameManager and the
// services.
void SC_Home::registerScene() {
    SceneRegistry::add(kName, [](const SceneArgs&) { return createScene(""); });
}

void SC_Home::catchUpMoneyTree(Node* homeLayer, int money) {
    // The cast gives null both for a null layer and for a layer of another scene, so either case
    // ends in the warning and no coins are hung.
    auto* home = dynamic_cast<SC_Home*>(homeLayer);
    if (!home) {
        logWarn("catchUpMoneyTree: the running layer is no home scene");
        return;
    }
    home->updateMoneyTree(money);
}

RefPtr<SC_Home> SC_Home::create() { return createWithInit<SC_Home>(); }

// Defined here and not in the header, which only forward-declares Button, GameHeader, LayerManager
// and Sprite, the types the smart pointer members refer to.
SC_Home::SC_Home() = default;
SC_Home::~SC_Home() = default;

void SC_Home::setLayerManager(LayerManager* manager) { layerManager_ = RefPtr<LayerManager>(manager); }
void SC_Home::setSpBase(Sprite* base) { spBase_ = RefPtr<Sprite>(base); }
void SC_Home::setSpHeader(GameHeader* header) { spHeader_ = RefPtr<GameHeader>(header); }
void SC_Home::setSpKuma(Sprite* kuma) { spKuma_ = RefPtr<Sprite>(kuma); }
void SC_Home::setSpTree(Sprite* tree) { spTree_ = RefPtr<Sprite>(tree); }
void SC_Home::setSpTreeLeaf01(Sprite* leaf) { spTreeLeaf01_ = RefPtr<Sprite>(leaf); }
void SC_Home::setSpTreeLeaf02(Sprite* leaf) { spTreeLeaf02_ = RefPtr<Sprite>(leaf); }
void SC_Home::setSpTreeCoin(Sprite* coins) { spTreeCoin_ = RefPtr<Sprite>(coins); }
void SC_Home::setBtnBanner(Button* banner) { btnBanner_ = RefPtr<Button>(banner); }
void SC_Home::setBtnTopic(Button* button) { btnTopic_ = RefPtr<Button>(button); }

// --- building ------------------------------------------------------------------------------

bool SC_Home::init() {
    if (!Layer::init()) return false;
    setName(kName);
    // The generator that picks where harvested coins land.
    Services::rand48().seed(Services::clock().now());
    // The order matters: buildTree fills spBase_, buildTreeButton hangs its button on spTree_, and
    // buildTopicBadge puts its badge on btnTopic_, which buildNavigation creates.
    buildBackground();
    buildTree();
    buildTreeButton();
    buildNavigation();
    buildHeader();
    listenForAds();
    buildBearIdle();
    buildBanner();
    buildTopicBadge();
    // Comes after the build steps because update() uses bannerTimer_ and kumaTimer_ without a null
    // check.
    scheduleUpdate();
    return true;
}

void SC_Home::buildBackground() {
    layerManager_ = LayerManager::create();
    layerManager_->setContentSize(kLayerManagerSize);
    layerManager_->addLayer(BackGroundSprite::create(kBackground, 1, 0, false), 1, {0, 0});
    addChild(layerManager_, kLayerManagerZ);

    const Size win = Director::getInstance()->getWinSize();
    // The base has no picture of its own. It is as large as the window and placed at its centre,
    // so that the positions given to its children read as window positions.
    spBase_ = Sprite::create();
    spBase_->setContentSize(win);
    spBase_->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(spBase_, kBaseZ);
}

// Drawing order: trunk, back leaves, the coins, front leaves (which cover the coins), the bear.
void SC_Home::buildTree() {
    spTree_ = spriteAt(kTrunk, kTreePosition);
    spBase_->addChild(spTree_);
    spTreeLeaf01_ = spriteAt(kLeaf01, kTreePosition);
    spBase_->addChild(spTreeLeaf01_);

    spTreeCoin_ = Sprite::create();
    spTreeCoin_->setContentSize(Director::getInstance()->getWinSize());
    // Anchored at its lower left corner and left at the default position, the coin holder shares
    // the coordinates of spBase_.
    spTreeCoin_->setAnchorPoint({0, 0});
    spBase_->addChild(spTreeCoin_);

    spTreeLeaf02_ = spriteAt(kLeaf02, kTreePosition);
    spBase_->addChild(spTreeLeaf02_);
    spKuma_ = spriteAt(kKuma, kKumaPosition);
    spKuma_->setScale(kKumaScale);
    spBase_->addChild(spKuma_);
}

void SC_Home::buildTreeButton() {
    auto button = Button::create(kTreeButton, kTreeButton);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setContentSize(kTreeButtonSize);
    button->setPosition(spTree_->getContentSize().width * 0.5f + kTreeButtonDx, kTreeButtonY);
    blink(kTreeBlinkHalf).runForeverOn(button.get());
    button->addClickEventListener([this](Button*) { attackBear(); });
    spTree_->addChild(button);
    btnTree_ = button;

    // An invisible touch area with no picture, covering x 300 to 640 and y 640 to 986. It is a
    // child of spBase_ and not of the trunk, so the rectangle is in the base's coordinates.
    auto crown = createWithInit<Widget>();
    crown->setAnchorPoint({0, 0});
    crown->setPosition(kCrownTapArea.origin);
    crown->setContentSize(kCrownTapArea.size);
    crown->setTouchEnabled(true);
    crown->addTouchEventListener([this](Widget*, Widget::TouchEventType type) {
        // The listener is called for other touch phases as well; acting on Ended alone starts one
        // harvest per tap.
        if (type == Widget::TouchEventType::Ended) attackBear();
    });
    spBase_->addChild(crown);
}

void SC_Home::buildNavigation() {
    struct NavButton {
        const char* image;
        Vec2 position;
        void (SC_Home::*go)();
    };
    const NavButton kButtons[] = {
        {kBtnMenu, {100, 200}, &SC_Home::goMenu},
        {kBtnKuma, {265, 180}, &SC_Home::goKuma},
        {kBtnGacha, {410, 180}, &SC_Home::goGacha},
        {kBtnTopic, {555, 180}, &SC_Home::showTopic},
    };
    // The member pointer doubles as the button's identity: comparing nav.go shows which button to
    // remember and which one may blink.
    for (const NavButton& nav : kButtons) {
        auto button = Utils::createButton(nav.image, "", "", kNavTitleSize, nav.position);
        // The handler copies nav.go, because the table is local and gone by the time a button is
        // tapped.
        button->addClickEventListener([this, go = nav.go](Button*) { (this->*go)(); });
        spBase_->addChild(button);
        if (nav.go == &SC_Home::showTopic) btnTopic_ = button;
        if (nav.go == &SC_Home::goKuma) btnKuma_ = button.get();
        // Until the gacha introduction was seen, the gacha button calls for attention.
        if (nav.go == &SC_Home::goGacha && !GameManager::getInstance()->isGachaOpening()) {
            blink(kGachaBlinkHalf).runForeverOn(button.get());
        }
    }
}

void SC_Home::buildHeader() {
    // The header must exist before updateMoney() writes the current amount into it.
    spHeader_ = GameManager::getInstance()->setupHeader(kTitle);
    spBase_->addChild(spHeader_);
    spHeader_->getBtnMoney()->addClickEventListener(
        [this](Button*) { leaveTo(scenenames::kPresent, {}, false); });
    updateMoney();
}

void SC_Home::buildBearIdle() {
    kumaTimer_ = std::make_unique<GameTimer>(kFirstKumaIdle);
    GameManager* gm = GameManager::getInstance();
    kumaList_.clear();
    // Only stamps the player owns, those with a count above zero, can appear on the bear's card.
    for (const auto& stamp : gm->getStampList()) {
        if (gm->isGetStamp(*stamp) > 0) kumaList_.push_back(stamp->getImgId());
    }
    // The bear's own picture is always added, so the list is not empty even without stamps.
    // Drawing it means no card: with three owned stamps, one hop in four on average shows the bear
    // alone.
    kumaList_.push_back(kKuma);
}

void SC_Home::buildBanner() {
    // The file names also serve as identities: putUpBanner gives the button its file as name, and
    // onBanner compares that name to choose the action.
    bannerList_ = {kBannerBlog, kBannerStore};
    // Already full, so the first banner goes up on the first frame.
    bannerTimer_ = std::make_unique<GameTimer>(kBannerInterval);
    bannerTimer_->setTime(kBannerInterval);
    btnBanner_.reset();
}

// --- entering and leaving --------------------------------------------------------------------

void SC_Home::onEnter() {
    Layer::onEnter();
    GameManager* gm = GameManager::getInstance();
    // Done on every entry and not in init(), so the idle income is worked out from the saved app
    // time whenever the scene comes up.
    updateMoneyTree(gm->calcMoneyOfSave(gm->getSaveAppTime(), 1));
    SoundUtil::getInstance()->playBGM(kBgm);
}

// However the scene is left, no ad event may reach it afterwards, and no harvested coin is left
// hanging in the air.
void SC_Home::onExit() {
    AdPlugin& ads = Services::ads();
    // Another object may have become the listener by now, and removeAd() may already have removed
    // this one, so only home's own registration is taken away.
    if (ads.getListener() == this) ads.removeListener();
    // Coins still falling were saved when they fell: they are the player's on any screen.
    GameManager::getInstance()->landFallingCoins();
    Layer::onExit();
}

void SC_Home::leaveTo(const std::string& scene, const SceneArgs& args, bool hideAds) {
    // Has to precede the replacement. Callers passing false leave the "home" ad showing; their
    // listener is still removed in onExit().
    if (hideAds) removeAd();
    if (SceneRegistry::replaceRunning(scene, args)) return;
    // Nothing to go to: the player stays home, and home keeps hearing about its ads.
    Services::ads().setListener(this);
}

void SC_Home::goMenu() { leaveTo(scenenames::kMenu); }

void SC_Home::goKuma() { leaveTo(scenenames::kBear); }

void SC_Home::goGacha() {
    GameManager* gm = GameManager::getInstance();
    // True means the introduction was already seen, so the player goes straight to the gacha shop.
    if (gm->isGachaOpening()) {
        leaveTo(scenenames::kGachaGirl);
        return;
    }
    // The story player marks this stage cleared after the story and goes on to a free draw.
    auto mission = RefMission::create();
    mission->setId(kGachaOpeningMission);
    auto stage = RefStage::create();
    stage->setId(kGachaOpeningStage);
    stage->setStoryOp(kGachaOpeningStory);
    // Mission, stage and state are handed over through GameManager, not through scene arguments,
    // so all three must be set before leaveTo() starts the story scene.
    gm->setMission(mission);
    gm->setStage(stage);
    gm->setMissionState(MissionStatus::StoryOnly);
    leaveTo(scenenames::kStory);
}

// --- frame update ------------------------------------------------------------------------------

void SC_Home::update(float dt) {
    updateRewardOffer();
    updateBanner(dt);
    updateKumaIdle(dt);
}

void SC_Home::updateBanner(float dt) {
    bannerTimer_->update(dt);
    if (!bannerTimer_->isFull()) return;
    // Reset before the check for an empty list, so that an empty list waits a full interval before
    // it is looked at again.
    bannerTimer_->setTime(0);
    if (bannerList_.empty()) return;
    // The draw ignores what is showing, so the same banner can come up twice running. With two
    // entries, a pick of 7 gives index 1, the store banner.
    putUpBanner(bannerList_[pick() % bannerList_.size()]);
}

void SC_Home::putUpBanner(const std::string& file) {
    // The old button leaves the scene before btnBanner_ is overwritten; otherwise it would stay
    // under the new one as a child of spBase_.
    if (btnBanner_) btnBanner_->removeFromParent();
    btnBanner_ = Utils::createButton(file, "", "", 0, kBannerPosition);
    btnBanner_->setName(file);
    btnBanner_->addClickEventListener([this](Button* button) { onBanner(button->getName()); });
    spBase_->addChild(btnBanner_);
}

void SC_Home::onBanner(const std::string& name) {
    if (name == kBannerStore) {
        leaveTo(scenenames::kStore, {}, false);
        return;
    }
    // A name that is neither of the two known banners does nothing when tapped.
    if (name != kBannerBlog) return;
    const std::string& blog = Services::settings().links.blog;
    if (blog.empty()) {
        logInfo("home: no blog address set, the banner opens nothing");
        Utils::showToast(this, tr(Utils::kNoLinkToast));
        return;
    }
    SnsInterface::openBrowser(blog);
}

void SC_Home::updateKumaIdle(float dt) {
    kumaTimer_->update(dt);
    if (!kumaTimer_->isFull()) return;
    // A pick of 7 gives 3 + 7 % 3 = 4 seconds. The time counts from the start of this hop, so the
    // motion itself uses up part of the rest.
    kumaTimer_->setLimitTimer(static_cast<float>(kKumaMinRest + pick() % kKumaRestChoices));
    kumaTimer_->setTime(0);
    // buildBearIdle never leaves the list empty, but setKumaList can; the fallback avoids a modulo
    // by zero.
    const std::string picture = kumaList_.empty() ? kKuma : kumaList_[pick() % kumaList_.size()];
    const IdleMaker idle = kKumaIdles[pick() % std::size(kKumaIdles)];
    Sprite* kuma = spKuma_.get();
    // The card changes at the top of the hop, and the equal move down returns the bear to its
    // height before the chosen idle starts.
    Motion()
        .move({0, kKumaHop}, kKumaHopTime)
        .call([this, picture] { showKumaStamp(picture); })
        .move({0, -kKumaHop}, kKumaHopTime)
        .then(idle())
        .runOn(kuma);
}

void SC_Home::showKumaStamp(const std::string& picture) {
    Sprite* kuma = spKuma_.get();
    if (!kuma) return;
    // The card is made on the first hop and then reused. The pointer is weak because the bear owns
    // the card, so a card destroyed with its bear reads as null here and a new one is made.
    if (!kumaStamp_.get()) {
        auto card = Sprite::create(kKuma);
        // The bear's scale applies on top of the card's own: 0.35 / 0.7 = 0.5, which the bear's
        // 0.7 turns back into 0.35 on screen. The offsets are divided for the same reason, so 130
        // stays 130 on screen.
        card->setScale(kKumaStampScale / kKumaScale);
        card->setPosition(kuma->getContentSize().width / 2 + kKumaStampOffset.x / kKumaScale,
                          kuma->getContentSize().height / 2 + kKumaStampOffset.y / kKumaScale);
        kuma->addChild(card);
        kumaStamp_ = card.get();
    }
    Sprite* card = kumaStamp_.get();
    // The bear's own picture stands for "no stamp": the card is hidden and keeps its old texture
    // until a real stamp is drawn.
    card->setVisible(picture != kKuma);
    if (picture != kKuma) card->setTexture(picture);
}

}  // namespace bb
