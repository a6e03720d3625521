#include "game/battle/StampLineView.h"

#include <cmath>
#include <initializer_list>
#include <iterator>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/battle/BackGroundSprite.h"
#include "game/battle/BattleTexts.h"
#include "game/core/GameManager.h"
#include "game/core/Motion.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr Size kScreen{640, 1136};
constexpr float kFirstPositionY = 550;
constexpr float kScrollLimit = 0.01f;  // one scenery step per this much time, at most one per frame
constexpr Vec2 kScrollStep{-20, 20};

// Where entries of each side rest, and where stamp rows slide in from.
constexpr float kPlayerX = 200, kEnemyX = 440;
constexpr float kPlayerRowStartX = -200, kEnemyRowStartX = 840;
constexpr float kEntryDrop = 50;  // an entry sits this far below the base height
constexpr float kRiseTime = 0.15f;
constexpr uint8_t kFreshOpacity = 225, kSettledOpacity = 150;

// A row's picture: centred this high in the row, at this scale.
constexpr Vec2 kRowPictureAt{0, 50};
constexpr float kRowPictureScale = 0.45f;
// Outcome marks sit on the picture's art, above its caption (the name takes the lowest 120 px
// of a 320 px stamp picture), so the name stays readable under them.
constexpr Vec2 kHitMarkAt{36, 80};
constexpr Vec2 kCancelMarkAt{0, 82};

// A scenery layer: picture, scroll ratio, tag and starting position.
struct SceneryLayer {
    const char* file;
    Vec2 ratio;
    int tag;
    Vec2 at;
};

// Every picture of the sceneries is a full 640 x 1136 screen laid at the origin.
const SceneryLayer kHighway[] = {
    {"bg_highway_sky.png", {0, 0}, 1000, {}},
    {"bg_highway_back.png", {0.01f, 0}, 2000, {}},
    {"bg_highway_front.png", {0.1f, 0}, 3000, {}},
    {"bg_highway_way.png", {0.5f, 0}, 4000, {}},
};
// The waterside in front of a sky (tags 2 to 5; the sky is tag 1).
const SceneryLayer kWaterside[] = {
    {"bg_mizu_bill.png", {0.01f, 0}, 2, {}},
    {"bg_mizu_back.png", {0.05f, 0}, 3, {}},
    {"bg_mizu_ike.png", {0.2f, 0}, 4, {}},
    {"bg_mizu_front.png", {0.5f, 0}, 5, {}},
};
const SceneryLayer kGallery = {"bg_marc_black.jpg", {0, 0}, 1000, {}};
constexpr int kGalleryTag = 1000;
constexpr const char* kEaselPicture = "st_05_op_02.jpg";

// The paintings that pass through the gallery, one more for every stage of the chapter.
constexpr const char* kPaintings[] = {"bg_marc_01.png", "bg_marc_02.png", "bg_marc_03.png",
                                      "bg_marc_04.png", "bg_marc_05.png", "bg_marc_06.png"};
constexpr Vec2 kPaintingStart{1280, 600}, kPaintingEnd{0, 600};
constexpr float kPaintingCrossTime = 5, kPaintingSpacing = 7;

// How a boss's scenery takes over in changeBg.
enum class Leave { Sink, Retreat, FadeGallery };
enum class Arrive { Rise, MoveIn, Unveil };
struct BgChange {
    const char* name;
    Leave leave;
    std::initializer_list<SceneryLayer> layers;
    Arrive arrive;
    int firstTag;
    int count;
};

const BgChange kBgChanges[] = {
    {"lion",
     Leave::Sink,
     {{"bg_malion_bill.png", {0.1f, 0}, 5005, {0, -1000}},
      {"bg_sea_s_03.png", {0.2f, 0}, 5001, {0, -1450}},
      {"bg_sea_s_02.png", {0.4f, 0}, 5002, {0, -1350}},
      {"bg_sea_s_01.png", {0.6f, 0}, 5003, {0, -1250}},
      {"bg_sea_s_00.png", {1.0f, 0}, 5004, {0, -1150}}},
     Arrive::Rise,
     5001,
     5},
    {"marimo",
     Leave::Retreat,
     {{"bg_akanko_base.png", {0, 0}, 5000, {0, -1000}},
      {"bg_akanko_minamo.png", {0.1f, 0}, 5001, {0, -1500}},
      {"bg_akanko_marimo.png", {0, 0.2f}, 5002, {0, -2000}},
      {"bg_akanko_hikari.png", {0.2f, 0}, 5003, {0, 2000}}},
     Arrive::MoveIn,
     5000,
     4},
    {"madagascar",
     Leave::Retreat,
     {{"bg_mada_sky.png", {0.01f, 0}, 5000, {0, -1000}},
      {"bg_mada_tree_back.png", {0.05f, 0}, 5001, {0, -1000}},
      {"bg_mada_tree_front.png", {0.1f, 0}, 5002, {0, -1000}},
      {"bg_mada_ground.png", {0.1f, 0}, 5003, {0, -1000}}},
     Arrive::MoveIn,
     5000,
     4},
    {"manjusaka",
     Leave::Retreat,
     {{"bg_higanbana_sky.png", {0, 0}, 5000, {0, -1000}},
      {"bg_higanbana_kusa.png", {0, 0}, 5001, {0, -1000}},
      {"bg_higanbana_hana_back.png", {0.1f, 0}, 5002, {1000, 0}},
      {"bg_higanbana_hana_front.png", {-0.2f, 0}, 5003, {-1000, 0}},
      {"bg_higanbana_moon.png", {0, 0}, 5004, {0, -2000}}},
     Arrive::MoveIn,
     5000,
     5},
    {"marcchagall", Leave::FadeGallery, {{"bg_marc.png", {0.01f, 0}, 5000, {0, 0}}}, Arrive::Unveil, 5000, 1},
};

// The layers of the stage sceneries that a boss's scenery moves away (tags 1 to 5).
constexpr int kOldFirstTag = 1, kOldCount = 5;
constexpr float kLayerStagger = 0.1f;  // each further layer starts this much later
constexpr float kLayerMoveTime = 0.5f;
constexpr float kAway = -1000;

// Layer k starts k staggers after the first.
Motion staggered(int k) { return Motion().wait(kLayerStagger * k); }

const BgChange* findBgChange(const std::string& name) {
    for (const BgChange& change : kBgChanges)
        if (name == change.name) return &change;
    return nullptr;
}

// Position of the stage in the mission's play order, -1 when it is not there.
int stageIndexOf(const RefMission& mission, const RefStage& stage) {
    const StageList stages = mission.getStageList();
    for (size_t i = 0; i < stages.size(); ++i)
        if (stages[i] && stages[i]->getId() == stage.getId()) return static_cast<int>(i);
    return -1;
}

}  // namespace

RefPtr<StampLineView> StampLineView::create() { return createWithInit<StampLineView>(); }

StampLineView::~StampLineView() = default;

bool StampLineView::init() {
    if (!Sprite::init()) return false;
    stampPositionY_ = kFirstPositionY;

    spBack_ = Sprite::create("bg_sky.jpg");
    spBack_->setContentSize(kScreen);
    spBack_->setAnchorPoint({0.5f, 0.5f});
    spBack_->setPosition(kScreen.width / 2, kScreen.height / 2);
    addChild(spBack_);

    bgBase_ = LayerManager::create();
    bgBase_->setContentSize(Size(1'000'000, 2000));
    addChild(bgBase_);
    buildScenery();

    spStampBase_ = Sprite::create();
    spStampBase_->setContentSize(kScreen);
    spStampBase_->setAnchorPoint({0, 0});
    spStampBase_->setPosition(0, 0);
    addChild(spStampBase_);

    timer_ = std::make_unique<GameTimer>(kScrollLimit);
    index_ = 0;
    prevStampPlayer_ = true;
    scheduleUpdate();
    return true;
}

void StampLineView::update(float dt) {
    if (!timer_ || !bgBase_) return;
    // The timer stops at its limit, so a long frame still makes one step only.
    timer_->update(dt);
    if (timer_->getTime() < timer_->getLimitTimer()) return;
    timer_->setTime(0);
    bgBase_->move(kScrollStep.x, kScrollStep.y);
}

// --- scenery ------------------------------------------------------------------------------

RefPtr<BackGroundSprite> StampLineView::addSceneryLayer(const char* file, Vec2 ratio, int tag, Vec2 at) {
    auto layer = BackGroundSprite::create(file, ratio.x, ratio.y, false);
    if (!layer) return nullptr;
    layer->setCascadeOpacityEnabled(true);  // fading a layer fades its pictures
    bgBase_->addLayer(layer, tag, at);
    return layer;
}

void StampLineView::buildScenery() {
    GameManager* gm = GameManager::getInstance();
    const RefMission* mission = gm->getMission();
    const RefStage* stage = gm->getStage();
    const std::string missionId = mission ? mission->getId() : "";
    const std::string stageId = stage ? stage->getId() : "";
    const auto addAll = [this](const auto& layers) {
        for (const SceneryLayer& l : layers) addSceneryLayer(l.file, l.ratio, l.tag, l.at);
    };
    const auto addWaterside = [&](const char* sky) {
        addSceneryLayer(sky, {0, 0}, 1, {});
        addAll(kWaterside);
    };

    if (missionId == "mission01" && stageId == "stage01") {
        addAll(kHighway);
    } else if (missionId == "mission05") {
        auto gallery = addSceneryLayer(kGallery.file, kGallery.ratio, kGallery.tag, kGallery.at);
        if (!gallery) return;
        if (stageId == "stage07") {
            auto easel = Sprite::create(kEaselPicture);
            easel->setPosition(kScreen.width / 2, kScreen.height / 2);
            easel->setTag(1);
            gallery->addChild(easel);
        } else {
            addPassingPaintings(gallery.get(), stage ? stageIndexOf(*mission, *stage) : -1);
        }
    } else if (missionId == "mission04") {
        addWaterside("bg_yuyake.jpg");
    } else {
        addWaterside("bg_mizu_sky.png");
    }
}

// Stage i of the art chapter shows paintings 0..min(i, 5), crossing the screen one after
// another, 7 s apart; every painting's cycle lasts the same 7i + 16 s so they stay in turn.
void StampLineView::addPassingPaintings(BackGroundSprite* gallery, int stageIndex) {
    constexpr int kCount = static_cast<int>(std::size(kPaintings));
    for (int u = 0; u <= stageIndex && u < kCount; ++u) {
        auto painting = Sprite::create(kPaintings[u]);
        painting->setAnchorPoint({1, 0.5f});
        painting->setPosition(kPaintingStart);
        painting->setTag(u);
        gallery->addChild(painting);
        const float before = kPaintingSpacing * u + 2;
        const float after = kPaintingSpacing * (stageIndex - u) + 9;
        Motion()
            .wait(before)
            .moveTo(kPaintingEnd, kPaintingCrossTime)
            .place(kPaintingStart)
            .wait(after)
            .runForeverOn(painting.get());
    }
}

std::vector<std::string> StampLineView::sceneryPictures(const std::string& name) {
    std::vector<std::string> out;
    if (const BgChange* change = findBgChange(name))
        for (const SceneryLayer& l : change->layers) out.emplace_back(l.file);
    return out;
}

void StampLineView::changeBg(const std::string& name) {
    const BgChange* change = findBgChange(name);
    if (!change) {
        replaceSky(name);
        return;
    }
    switch (change->leave) {
        case Leave::Sink: sinkOldScenery(); break;
        case Leave::Retreat: retreatOldScenery(); break;
        case Leave::FadeGallery: fadeOutGallery(); break;
    }
    for (const SceneryLayer& l : change->layers) addSceneryLayer(l.file, l.ratio, l.tag, l.at);
    switch (change->arrive) {
        case Arrive::Rise: riseNewScenery(change->firstTag, change->count); break;
        case Arrive::MoveIn: arriveNewScenery(change->firstTag, change->count); break;
        case Arrive::Unveil: fadeInPainting(change->firstTag); break;
    }
}

void StampLineView::runOnLayer(int tag, const Motion& steps) {
    // A stage scenery without the layer (none of the game's stages) just skips it.
    if (Node* layer = bgBase_ ? bgBase_->getChildByTag(tag) : nullptr) steps.runOn(layer);
}

// The old layers drop out of sight, the nearer ones a little later.
void StampLineView::sinkOldScenery() {
    for (int k = 0; k < kOldCount; ++k)
        runOnLayer(kOldFirstTag + k, Motion().move({0, kAway}, 0.7f + kLayerStagger * k));
}

void StampLineView::retreatOldScenery() {
    for (int k = 1; k <= kOldCount; ++k)
        runOnLayer(kOldFirstTag - 1 + k, staggered(k).moveTo({0, kAway}, kLayerMoveTime));
}

// Once faded out the gallery goes: invisible, it would still be a screen and a half of pictures.
// Nothing after it shows its pictures, so the cache lets go of them too and they are freed with
// the layer (the cache would keep them, decoded and uploaded, until the battle ends).
void StampLineView::fadeOutGallery() {
    const auto forgetPictures = [] {
        TextureCache* cache = TextureCache::getInstance();
        cache->removeTextureForKey(kGallery.file);
        cache->removeTextureForKey(kEaselPicture);
        for (const char* painting : kPaintings) cache->removeTextureForKey(painting);
    };
    runOnLayer(kGalleryTag, Motion().fadeOut(0.3f).call(forgetPictures).removeSelf());
}

void StampLineView::riseNewScenery(int firstTag, int count) {
    for (int k = 0; k < count; ++k) runOnLayer(firstTag + k, staggered(k).move({0, -kAway}, kLayerMoveTime));
}

void StampLineView::arriveNewScenery(int firstTag, int count) {
    for (int k = 0; k < count; ++k) runOnLayer(firstTag + k, staggered(k).moveTo({0, 0}, kLayerMoveTime));
}

// The dream painting tiles with a mirrored copy, and its first copy fades in over the gallery.
void StampLineView::fadeInPainting(int tag) {
    auto* layer = bgBase_ ? bgBase_->getChildByTag<BackGroundSprite>(tag) : nullptr;
    if (!layer || !layer->getBg1()) return;
    if (Sprite* mirrored = layer->getBg2()) mirrored->setFlippedX(true);
    Sprite* first = layer->getBg1();
    first->setOpacity(0);
    first->runAction(FadeIn::create(1.0f));
}

void StampLineView::replaceSky(const std::string& file) {
    if (!spBack_) return;
    // A name that is no picture would leave the sky blank: keep the sky then.
    const bool found = FileUtils::getInstance()->isFileExist(file);
    if (!found) logWarn("changeBg: no picture %s, the sky stays", file.c_str());
    RefPtr<Sprite> sky = spBack_;
    Motion()
        .scaleTo(0, 1, 0.3f)
        .call([sky, file, found] {
            if (found) sky->setTexture(file);
        })
        .scaleTo(1, 1, 0.3f)
        .runOn(spBack_.get());
}

// --- the log ------------------------------------------------------------------------------

float StampLineView::stepAfter(bool isPlayer, float sameSide, float otherSide) {
    const float step = isPlayer == prevStampPlayer_ ? sameSide : otherSide;
    prevStampPlayer_ = isPlayer;
    return step;
}

// Entries that have risen past the top of the screen only go higher: they go, so a long
// battle's log holds what the screen shows, not every row of the battle.
void StampLineView::dropEntriesAboveScreen() {
    constexpr float kTallestEntry = 400;  // a margin for the parts that stand above an entry's box
    const float lift = spStampBase_->getPositionY();
    std::vector<Node*> gone;
    for (const auto& entry : spStampBase_->getChildren())
        if (entry->getBoundingBox().getMinY() + lift > kScreen.height + kTallestEntry)
            gone.push_back(entry.get());
    for (Node* entry : gone) entry->removeFromParent();
}

float StampLineView::pushEntry(float step) {
    if (spStampBase_) dropEntriesAboveScreen();
    if (spStampBase_) spStampBase_->runAction(MoveBy::create(kRiseTime, {0, step}));
    stampPositionY_ -= step;
    return stampPositionY_ - kEntryDrop;
}

int StampLineView::addStamp(RefStamp* stamp, bool isPlayer) {
    if (!stamp || !spStampBase_) {
        logWarn("addStamp without a stamp");
        return -1;
    }
    if (GameTimer* charge = stamp->getTimer()) charge->setTime(0);

    auto row = Sprite::create();
    row->setAnchorPoint({0.5f, 0.5f});
    row->setCascadeOpacityEnabled(true);
    auto picture = Sprite::create(stamp->getImgId());
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setScale(kRowPictureScale);
    picture->setPosition(kRowPictureAt);
    row->addChild(picture);
    stampList_.emplace_back(stamp);

    const float startX = isPlayer ? kPlayerRowStartX : kEnemyRowStartX;
    const float restX = isPlayer ? kPlayerX : kEnemyX;
    row->setPosition(startX, pushEntry(stepAfter(isPlayer, 150, 100)));
    spStampBase_->addChild(row);
    row->setOpacity(kFreshOpacity);
    Motion().move({restX - startX, 0}, 0.3f).wait(1.0f).fadeTo(kSettledOpacity, 0.3f).runOn(row.get());
    row->setTag(++index_);
    return index_;
}

namespace {

RefPtr<Label> createMsgLabel(const std::string& text, Color4B color) {
    auto label = Utils::createTextNormalFont(text, battletexts::kMessageSize, {0, 0}, {0, 1});
    label->setScaleY(1.2f);
    label->setTextColor(color);
    return label;
}

}  // namespace

RefPtr<TextRasterizer::Prepared> StampLineView::prepareMsg(const std::string& text, Color4B color) {
    return createMsgLabel(text, color)->prepare();
}

size_t StampLineView::loadMsgGlyphs(const std::string& text, size_t from, int count) {
    static const TextStyle style = [] {
        TextStyle s;
        s.fontPath = FileUtils::getInstance()->fullPathForFilename(Utils::kFontName);
        s.fontSize = battletexts::kMessageSize;
        return s;
    }();
    return TextRasterizer::loadGlyphs(style, text, from, count);
}

void StampLineView::addMsg(const std::string& text, bool isPlayer, Color4B color) {
    if (text.empty() || !spStampBase_) return;
    auto label = createMsgLabel(text, color);
    const uint32_t rgba =
        uint32_t(color.r) << 24 | uint32_t(color.g) << 16 | uint32_t(color.b) << 8 | color.a;
    if (!said_.count({text, rgba}))
        said_.emplace(std::pair(text, rgba), label->prepare(TextRasterizer::Picture::OnFirstRender));
    const Size textSize = label->getContentSize();

    auto bubble = Scale9Sprite::create("frame_msg.png", Rect(20, 20, 160, 60));
    bubble->setContentSize(Size(textSize.width + 20, textSize.height + 80));
    bubble->setScaleY(0.8f);
    bubble->setCascadeOpacityEnabled(true);
    if (isPlayer) {
        label->setPosition(10, textSize.height + 60);
    } else {
        // The enemy's bubble is mirrored (its tail points right); the text is mirrored back
        // so it still reads left to right, at the same place inside the bubble.
        bubble->setScaleX(-1);
        label->setScaleX(-1);
        label->setPosition(textSize.width + 10, textSize.height + 60);
    }
    bubble->addChild(label);

    const float step = std::trunc(stepAfter(isPlayer, 100, 50) + textSize.height);
    bubble->setPosition(isPlayer ? kPlayerX : kEnemyX, pushEntry(step));
    spStampBase_->addChild(bubble);
    bubble->setOpacity(kFreshOpacity);
    Motion().wait(1.0f).fadeTo(kSettledOpacity, 0.3f).runOn(bubble.get());
}

void StampLineView::setStampResult(int row, STAMP_RESULT result) {
    Node* target = row >= 0 && spStampBase_ ? spStampBase_->getChildByTag(row) : nullptr;
    if (!target) return;
    const auto addMark = [target](const char* file, float scale, Vec2 at) {
        auto mark = Sprite::create(file);
        mark->setAnchorPoint({0.5f, 0.5f});
        mark->setScale(scale);
        mark->setPosition(at);
        target->addChild(mark);
    };
    switch (result) {
        case STAMP_RESULT_HIT: addMark("stamp_result_hit.png", 0.3f, kHitMarkAt); break;
        case STAMP_RESULT_CANCEL: {
            addMark("stamp_result_cancel.png", 0.5f, kCancelMarkAt);
            Motion().repeat(5, Motion().move({30, 0}, 0.1f).move({-30, 0}, 0.1f)).runOn(target);
            break;
        }
        default: break;  // no other outcome is marked
    }
}

}  // namespace bb
