/*
 * Draws one stamp from a gacha and plays its reveal. The draw is made and stored while the scene
 * is being set up; the animation afterwards only shows the result kept in drawn_. Each stage
 * starts the next from a callback: the girl crosses the screen, the bear's face shakes, the stamp
 * comes out of the bear, and the texts and buttons grow in. Meanwhile a queue of small steps loads
 * what the last stage needs, one step a frame. The scene is left either through the back action or
 * by a retry that asks for another gacha scene.
 */
#include "game/scenes/SC_Gacha.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "game/battle/LayerManager.h"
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

constexpr const char* kKumaImage = "gacha_kuma.png";
constexpr const char* kFaceImage = "gacha_face.png";
constexpr int kFaceZ = 100;
constexpr const char* kGirlImage = "gacha_girl.png";
constexpr const char* kRetryImage = "btn_result_retry.png";
constexpr float kRetryY = 200;

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr int kOutline = 5;
constexpr float kTitleSize = 60;
constexpr float kNumSize = 40;
constexpr float kRankY = 900;
// The name, then the count under it with room between (a 60-point outlined line is about 95
// high), both above the retry button (up to y = 245).
constexpr float kNameY = 372;
constexpr float kNumY = 292;
constexpr Size kNameFit{600, 0};

// The draw ends in a burst of rays behind the stamp, brighter and faster the rarer it is.
constexpr const char* kRaysImage = "title_kouka.png";
constexpr const char* kPrepareKey = "prepareReveal";
constexpr float kRaysFadeIn = 0.4f;
struct Celebration {
    int32_t rank;
    Color3B color;
    uint8_t opacity;
    float turnSeconds;  // one whole turn
};
// The normal rank must stay first, because celebrationFor() falls back to the first row for a rank
// that is not listed.
const Celebration kCelebrations[] = {
    {STAMP_RANK_NORMAL, {150, 200, 255}, 110, 24},   {STAMP_RANK_MAMA_RARE, {255, 230, 120}, 160, 14},
    {STAMP_RANK_MAJI_RARE, {255, 150, 200}, 200, 9}, {STAMP_RANK_MAJI_HANAPANEE_RARE, {255, 130, 80}, 230, 6},
    {STAMP_RANK_MARVELOUS, {255, 255, 255}, 255, 4},
};
const Celebration& celebrationFor(int32_t rank) {
    for (const Celebration& c : kCelebrations)
        if (c.rank == rank) return c;
    return kCelebrations[0];
}

// The girl crosses the screen, turning round in the middle.
constexpr Vec2 kGirlMiddle{320, 568};
constexpr float kGirlWalk = 0.5f;
constexpr float kGirlTurn = 0.1f;
constexpr float kScreenWidth = 640;
const char* const kGirlParticles[] = {"particle_gacha.plist", "particle_gacha2.plist"};

constexpr int kFaceShakes = 10;
constexpr float kFaceShake = 20;
constexpr float kFaceShakeTime = 0.1f;
constexpr float kFaceFadeDelay = 0.3f;
constexpr float kFadeTime = 0.5f;

constexpr float kStampStartScale = 0.3f;
constexpr float kStampRiseFromCentre = 150;
constexpr float kStampDrop = -250;
constexpr float kStampStep = 0.3f;
constexpr int kStampTopZ = 1000;
constexpr float kStampGrowScale = 1.3f;
constexpr float kStampJump = 300;
constexpr Vec2 kStampShown{320, 618};
constexpr float kGrowIn = 0.3f;

// Ticket weights by rank.
struct RankWeight {
    int rank;
    int32_t (RefGacha::*weight)() const;
};
// Pairs each rank with the getter that reads its weight from the gacha. A rank missing here gets
// weight 0 from weightOf(), and so no tickets.
const RankWeight kRankWeights[] = {
    {STAMP_RANK_NORMAL, &RefGacha::getStampRankNormal},
    {STAMP_RANK_MAMA_RARE, &RefGacha::getStampRankMaMaRare},
    {STAMP_RANK_MAJI_RARE, &RefGacha::getStampRankMajiRare},
    {STAMP_RANK_MAJI_HANAPANEE_RARE, &RefGacha::getStampRankMajiHanapaneeRare},
    {STAMP_RANK_MARVELOUS, &RefGacha::getStampRankMarvelous},
};

// The label starts at scale 0 and cannot be seen until growInAfter() or a ScaleTo brings it to
// full size in showResult().
RefPtr<Label> outlinedText(const std::string& text, float size, Vec2 position, bool outline) {
    auto label = Label::createWithTTF(text, Utils::kFontName, size);
    label->setTextColor(kWhite);
    if (outline) label->enableOutline(kBlack, kOutline);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(position);
    label->setScale(0);
    return label;
}

Motion growInAfter(float delay) { return Motion().wait(delay).scaleTo(1.0f, kGrowIn); }

}  // namespace

// --- creation ---------------------------------------------------------------------------

RefPtr<Scene> SC_Gacha::createScene(RefGacha* gacha) { return Scene::createWith(create(gacha)); }

void SC_Gacha::registerScene() {
    SceneRegistry::add(kName, [](const SceneArgs& args) { return createScene(args.gacha); });
}

RefPtr<SC_Gacha> SC_Gacha::create(RefGacha* gacha) { return createWithInit<SC_Gacha>(gacha); }

int SC_Gacha::weightOf(const RefGacha& gacha, int rank) {
    for (const RankWeight& row : kRankWeights) {
        if (row.rank == rank) return (gacha.*row.weight)();
    }
    return 0;
}

SC_Gacha::SC_Gacha() = default;
SC_Gacha::~SC_Gacha() = default;

// Does not draw again: the stamp is picked in init(), from the gacha passed there.
void SC_Gacha::setRefGacha(RefGacha* gacha) { refGacha_ = RefPtr<RefGacha>(gacha); }
void SC_Gacha::setLayerManager(LayerManager* manager) { layerManager_ = RefPtr<LayerManager>(manager); }
void SC_Gacha::setSpHeader(GameHeader* header) { spHeader_ = RefPtr<GameHeader>(header); }
void SC_Gacha::setSpkuma(Sprite* kuma) { spkuma_ = RefPtr<Sprite>(kuma); }
void SC_Gacha::setSpFace(Sprite* face) { spFace_ = RefPtr<Sprite>(face); }
void SC_Gacha::setTxName(Label* label) { txName_ = RefPtr<Label>(label); }
void SC_Gacha::setTxRank(Label* label) { txRank_ = RefPtr<Label>(label); }
void SC_Gacha::setTxNum(Label* label) { txNum_ = RefPtr<Label>(label); }
void SC_Gacha::setBtnGo(Button* button) { btnGo_ = RefPtr<Button>(button); }
void SC_Gacha::setBtnBack(Button* button) { btnBack_ = RefPtr<Button>(button); }
void SC_Gacha::setBtnRetry(Button* button) { btnRetry_ = RefPtr<Button>(button); }
void SC_Gacha::setGirl(Sprite* girl) { girl_ = RefPtr<Sprite>(girl); }

// --- building ------------------------------------------------------------------------------

bool SC_Gacha::init(RefGacha* gacha) {
    if (!Layer::init()) return false;
    setName(kName);
    refGacha_ = RefPtr<RefGacha>(gacha);
    if (!refGacha_) {
        logWarn("SC_Gacha: no gacha given, drawing the normal one");
        refGacha_ = StampFactory::getInstance()->createGacha(GACHA_NORMAL);
    }
    // The order counts. The layer manager comes first because most of the other parts are added to
    // it, and the header needs the gacha settled above for its title. selectStamp() comes last,
    // since it starts the animation and the preparation, which use the girl and the labels.
    buildLayerManager();
    buildKuma();
    buildTexts();
    buildGirl();
    buildBackButton();
    buildRetryButton();
    buildHeader();
    SoundUtil::getInstance()->playBGM(kBgm);
    selectStamp();
    return true;
}

void SC_Gacha::buildLayerManager() {
    layerManager_ = LayerManager::create();
    layerManager_->setContentSize(Director::getInstance()->getWinSize());
    addChild(layerManager_);
}

void SC_Gacha::buildKuma() {
    const Size win = Director::getInstance()->getWinSize();
    spkuma_ = Sprite::create(kKumaImage);
    spkuma_->setAnchorPoint({0.5f, 0.5f});
    spkuma_->setPosition(win.width * 0.5f, win.height * 0.5f);
    layerManager_->addChild(spkuma_);

    const Size kuma = spkuma_->getContentSize();
    spFace_ = Sprite::create(kFaceImage);
    spFace_->setAnchorPoint({0.5f, 0.5f});
    spFace_->setPosition(kuma.width * 0.5f, kuma.height * 0.5f);
    // Above the stamp, which showStamp() adds at order 1, so the stamp first appears behind the
    // face.
    spkuma_->addChild(spFace_, kFaceZ);
}

void SC_Gacha::buildTexts() {
    const float midX = Director::getInstance()->getWinSize().width * 0.5f;
    txRank_ = outlinedText(tr("レア"), kTitleSize, {midX, kRankY}, true);
    txName_ = outlinedText(tr("ひらにひらに"), kTitleSize, {midX, kNameY}, true);
    txNum_ = outlinedText("", kNumSize, {midX, kNumY}, false);
    txName_->setFitSize(kNameFit);
    for (const auto& text : {txRank_, txName_, txNum_}) layerManager_->addChild(text);
}

void SC_Gacha::buildGirl() {
    girl_ = Sprite::create(kGirlImage);
    girl_->setAnchorPoint({0.5f, 0.5f});
    // The anchor is the middle of the picture, so one full width to the left puts her wholly off
    // the screen, with half a width to spare.
    girl_->setPosition(-girl_->getContentSize().width, Director::getInstance()->getWinSize().height * 0.5f);
    layerManager_->addChild(girl_);
}

void SC_Gacha::buildBackButton() {
    btnBack_ = GameManager::getInstance()->createBackButton();
    btnBack_->setAnchorPoint({0.5f, 0.5f});
    // Invisible until showResult() grows it in. The back key has no such wait: its action is set
    // below and works during the animation too.
    btnBack_->setScale(0);
    btnBack_->addClickEventListener([this](Button*) { goBack(); });
    layerManager_->addChild(btnBack_);
    BackKey::setAction(this, [this] { goBack(); });
}

void SC_Gacha::buildRetryButton() {
    const float midX = Director::getInstance()->getWinSize().width * 0.5f;
    btnRetry_ = Utils::createButton(kRetryImage, "", "", Button::kDefaultTitleSize, {midX, kRetryY});
    btnRetry_->setScale(0);
    btnRetry_->addClickEventListener([this](Button*) { retry(); });
    layerManager_->addChild(btnRetry_);
}

void SC_Gacha::buildHeader() {
    spHeader_ = GameManager::getInstance()->setupHeader(refGacha_->getName());
    addChild(spHeader_);
}

// --- the draw ------------------------------------------------------------------------------

void SC_Gacha::addGachaListByRank(int rank, int weight) {
    const GameManager& gm = *GameManager::getInstance();
    for (const auto& stamp : gm.getStampList()) {
        // Stamps already held nine times keep their tickets, so the list is never empty.
        if (stamp->getRank() != rank || gm.isGetStamp(*stamp) > GameManager::kStampNumMax) continue;
        for (int i = 0; i < weight; ++i) stampGachaList_.push_back(stamp);
    }
}

void SC_Gacha::selectStamp() {
    // Cleared first, so that tickets from an earlier call cannot add to the odds.
    stampGachaList_.clear();
    for (const int rank : kRanks) addGachaListByRank(rank, weightOf(*refGacha_, rank));
    if (stampGachaList_.empty()) {
        logError("SC_Gacha: %s has no tickets", refGacha_->getId().c_str());
        return;
    }
    const uint32_t r = Services::uniform().next();
    // Each ticket is one entry, so a stamp's chance is its tickets over the total: 10 tickets in a
    // list of 200 give 1 in 20. The modulo needs a list that is not empty, which the check above
    // makes sure of.
    drawn_ = stampGachaList_[r % stampGachaList_.size()];
    // Saved before the reveal, so leaving mid-animation keeps the copy.
    GameManager::getInstance()->addStampNum(*drawn_, 1);
    prepareReveal();
    revealGirl();
}

// The reveal's frame would otherwise decode the stamp and the rays and lay out three texts
// (the name is fitted, which opens the font at several sizes): a visible stall. They are made
// one a frame while the girl walks (over a second), so no frame carries them all; the reveal
// does whatever is left if it comes first.
void SC_Gacha::prepareReveal() {
    // Six steps are queued in all: two pictures, the sound and three texts. The order is the order
    // in which they run.
    for (const std::string& file : {drawn_->getImgId(), std::string(kRaysImage)}) {
        revealSteps_.push_back([this, file] {
            // A picture that fails to load is left out. The others are kept in preloaded_, so that
            // the scene holds a reference to them until the reveal.
            if (RefPtr<Texture> texture = TextureCache::getInstance()->addImage(file))
                preloaded_.push_back(std::move(texture));
        });
    }
    revealSteps_.push_back([] { Services::audio().preloadEffect(kRevealSound); });
    // Each label lays out its final text (the fitted size is kept by the label) and goes back
    // to what it shows; it is still scaled to nothing.
    const std::pair<Label*, std::string> finals[] = {
        {txRank_.get(), StampFactory::getInstance()->getRankString(drawn_.get())},
        {txName_.get(), drawn_->getName()},
        {txNum_.get(), trf(kNumFormat, GameManager::getInstance()->isGetStamp(*drawn_))},
    };
    for (const auto& [label, text] : finals) {
        // The step runs after this function has returned and finals is gone, so it keeps its own
        // reference to the label and its own copy of the text.
        revealSteps_.push_back([this, label = RefPtr<Label>(label), text = text] {
            const std::string shown = label->getString();
            label->setString(text);
            preparedTexts_.push_back(label->prepare());
            label->setString(shown);
        });
    }
    schedule(
        [this](float) {
            // Runs each frame until the queue is empty, then stops itself. That also covers
            // showResult() clearing the queue early: the next call finds nothing to do and
            // unschedules.
            if (revealSteps_.empty()) {
                unschedule(kPrepareKey);
                return;
            }
            // Taken out of the queue before it runs, so the queue no longer depends on the step
            // and a step is never run twice.
            std::function<void()> step = std::move(revealSteps_.front());
            revealSteps_.pop_front();
            step();
        },
        0, kPrepareKey);
}

// --- the reveal ----------------------------------------------------------------------------

void SC_Gacha::revealGirl() {
    // The way out ends one picture width past the right edge. For a girl 200 wide the walk goes
    // from x = -200 through 320 to 840. The whole crossing takes 0.5 + 0.1 + 0.1 + 0.5 = 1.2
    // seconds, which is the time the prepared steps have before the bear starts.
    const Size girl = girl_->getContentSize();
    for (const char* file : kGirlParticles) {
        girl_->addChild(Utils::createParticle(file, {girl.width * 0.5f, girl.height * 0.5f}, 1.0f));
    }
    Motion()
        .moveTo(kGirlMiddle, kGirlWalk)
        .scaleBy(-1, 1, kGirlTurn)
        .scaleBy(1, 1, kGirlTurn)
        .moveTo({girl.width + kScreenWidth, kGirlMiddle.y}, kGirlWalk)
        .call([this] { revealKuma(); })
        .runOn(girl_.get());
}

void SC_Gacha::revealKuma() {
    // One shake goes up and back down by the same amount, so the face ends where it began. Ten of
    // them at 0.2 seconds each make 2 seconds before showStamp() is called.
    const Motion shake =
        Motion().move({0, kFaceShake}, kFaceShakeTime).move({0, -kFaceShake}, kFaceShakeTime);
    Motion()
        .repeat(kFaceShakes, shake)
        .call([this] { showStamp(); })
        .wait(kFaceFadeDelay)
        .fadeOut(kFadeTime)
        .runOn(spFace_.get());
    // Runs beside the face's sequence, and the two are matched by their times alone. The bear
    // reaches scale 4 at 1.7 seconds, before the stamp appears at 2.0, and its fade ends at 3.2.
    // The stamp's three steps take 0.9 seconds, so showResult() comes at about 2.9. A change to
    // one sequence has to be checked against the other.
    Motion()
        .wait(0.5f)
        .scaleTo(2.0f, 0.1f)
        .wait(1.0f)
        .scaleTo(4.0f, 0.1f)
        .wait(1.0f)
        .fadeOut(kFadeTime)
        .runOn(spkuma_.get());
}

void SC_Gacha::showStamp() {
    const Size kuma = spkuma_->getContentSize();
    spStamp_ = Sprite::create(drawn_->getImgId());
    spStamp_->setAnchorPoint({0.5f, 0.5f});
    spStamp_->setScale(kStampStartScale);
    // The stamp is a child of the bear, so its position and scale are in the bear's units and grow
    // with it: at bear scale 4, the starting scale 0.3 shows as 1.2. From 150 above the centre it
    // drops 250 to 100 below, then jumps 300 to 200 above.
    spStamp_->setPosition(kuma.width * 0.5f, kuma.height * 0.5f + kStampRiseFromCentre);
    spkuma_->addChild(spStamp_, 1);
    Sprite* stamp = spStamp_.get();
    Motion()
        .move({0, kStampDrop}, kStampStep)
        .scaleTo(1.0f, kStampStep)
        .call([stamp] { stamp->setLocalZOrder(kStampTopZ); })
        .together(Motion().scaleTo(kStampGrowScale, kStampStep), Motion().move({0, kStampJump}, kStampStep))
        .call([this] { showResult(); })
        .runOn(spStamp_.get());
}

void SC_Gacha::showResult() {
    // The scheduled step runner sees the empty queue on its next call and stops.
    revealSteps_.clear();  // what is not made yet is made now, by showing it
    SoundUtil::getInstance()->playSE(kRevealSound);
    // Out of the bear, which is about to fade, onto the scene; the last step of its own
    // sequence is running, so it moves without losing its actions.
    spStamp_->removeFromParent(false);
    spStamp_->setPosition(kStampShown);
    layerManager_->addChild(spStamp_);
    celebrate();

    const GameManager& gm = *GameManager::getInstance();
    // The texts are set here again even if they were prepared, because each preparing step put the
    // old text back. The count is read after the new copy was added, so it includes it.
    txRank_->setString(StampFactory::getInstance()->getRankString(drawn_.get()));
    txRank_->runAction(ScaleTo::create(kGrowIn, 1.0f));
    txName_->setString(drawn_->getName());
    growInAfter(0.3f).runOn(txName_.get());
    txNum_->setString(trf(kNumFormat, gm.isGetStamp(*drawn_)));
    growInAfter(0.5f).runOn(txNum_.get());
    // The result comes in one piece after another: rank at once, name after 0.3 seconds, count
    // after 0.5, retry after 0.8 and back after 1.0. Having exactly the price is enough for retry;
    // with less, the button stays at scale 0.
    if (gm.getMoney() >= refGacha_->getCostMonety()) growInAfter(0.8f).runOn(btnRetry_.get());
    growInAfter(1.0f).runOn(btnBack_.get());
}

void SC_Gacha::celebrate() {
    const Celebration& look = celebrationFor(drawn_->getRank());
    auto rays = Sprite::create(kRaysImage);
    rays->setName("spCelebration");
    rays->setPosition(kStampShown);
    rays->setColor(look.color);
    // Starts fully transparent and fades up to the rank's opacity, while the turning goes on
    // without end.
    rays->setOpacity(0);
    rays->runAction(FadeTo::create(kRaysFadeIn, look.opacity));
    Motion().turn(360, look.turnSeconds).runForeverOn(rays.get());
    // Order -1 puts the rays behind the stamp and the texts, although they are added later.
    layerManager_->addChild(rays, -1);
}

// --- leaving -------------------------------------------------------------------------------

// A new player is led to the bear screen to equip what was drawn.
void SC_Gacha::goBack() {
    // Reads the flag when leaving: home if the bear help has been shown, the bear screen if not.
    SceneRegistry::replaceRunning(GameManager::getInstance()->isShowedBearHelp() ? scenenames::kHome
                                                                                 : scenenames::kBear);
}

void SC_Gacha::retry() {
    GameManager& gm = *GameManager::getInstance();
    // The button only shows when the price can be paid; never draw on credit.
    if (gm.getMoney() < refGacha_->getCostMonety()) {
        logWarn("SC_Gacha: retry refused, %d money for a price of %d", gm.getMoney(),
                refGacha_->getCostMonety());
        return;
    }
    // No money is taken in this function; the header and the gacha are handed over for the next
    // draw.
    gm.goGachaScene(spHeader_.get(), refGacha_.get());
}

}  // namespace bb
