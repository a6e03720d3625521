#include "game/battle/StampButton.h"

#include "engine/action/Actions.h"
#include "game/battle/StampCharge.h"
#include "game/core/SoundUtil.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr Vec2 kCentre{185, 160};
constexpr Vec2 kBottomMiddle{185, 0};
constexpr float kFrameScale = 20.0f / 7.0f;  // the frame picture is drawn at 7/20 of the button
constexpr float kGrowTime = 0.3f;

RefPtr<Sprite> centredSprite(const std::string& file, Vec2 position) {
    auto sprite = Sprite::create(file);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(position);
    return sprite;
}

}  // namespace

RefPtr<StampButton> StampButton::create() { return createWithInit<StampButton>(); }

StampButton* StampButton::setup(RefStamp* stamp) {
    setStamp(stamp);
    setTimeOuted(false);
    setPosition(0, 0);
    setTexture(kBackImage);
    setTextureRect(Rect(Vec2(), kSize));
    setColor(kBackColor);
    setContentSize(kSize);
    setAnchorPoint({0.5f, 0.5f});

    auto picture = centredSprite(stamp ? stamp->getImgId() : std::string(), kCentre);
    picture->setScale(kRestScale);

    auto meter = Sprite::create(kBackImage);
    meter->setTextureRect(Rect(0, kSize.height, kSize.width, 0));
    meter->setContentSize(picture->getContentSize());
    meter->setAnchorPoint({0.5f, 0.0f});
    meter->setPosition(kBottomMiddle);

    auto disabled = centredSprite(kDisabledImage, kCentre);
    disabled->setVisible(false);

    // The meter sits behind the picture, the mark in front of it, the frame over everything.
    addChild(meter);
    addChild(picture);
    addChild(disabled);
    auto frame = centredSprite(kFrameImage, kCentre);
    frame->setScale(kFrameScale);
    addChild(frame);

    setSpMeter(meter.get());
    setSpStamp(picture.get());
    setSpDisabled(disabled.get());
    return this;
}

bool StampButton::isFull() const {
    const RefStamp* stamp = getStamp();
    return stamp && stamp->getTimer()->isFull();
}

void StampButton::updateMeter(float, bool otherPlaying, bool locked) {
    RefStamp* stamp = getStamp();
    Sprite* picture = getSpStamp();
    Sprite* meter = getSpMeter();
    if (!stamp || !picture || !meter) return;
    picture->setOpacity(255);
    if (Sprite* mark = getSpDisabled()) mark->setVisible(stamp->getState() != STAMP_READY);
    meter->setColor(kMeterColor);
    // The lower part of the rounded card: it fills from the bottom inside the frame's corners.
    const float height = StampCharge::fraction(*stamp) * kSize.height;
    meter->setTextureRect(Rect(0, kSize.height - height, kSize.width, height));
    if (otherPlaying || locked) picture->setOpacity(kDimmedOpacity);
    if (isFull()) meter->setColor(kMeterFullColor);
}

void StampButton::setFullCharge() {
    if (!isFull() || getTimeOuted()) return;
    setTimeOuted(true);
    if (Sprite* picture = getSpStamp()) picture->runAction(ScaleTo::create(kGrowTime, 1.0f));
    SoundUtil::getInstance()->playSE(kFullSound);
    addChild(Utils::createParticle(kFullParticle, kBottomMiddle, 1.0f));
}

void StampButton::setChargeState(float) {
    if (Sprite* picture = getSpStamp()) picture->setScale(1.0f);
    setTimeOuted(false);
    if (Sprite* meter = getSpMeter()) meter->setColor(kMeterPlayingColor);
}

void StampButton::setChargeInit(float) {
    Sprite* picture = getSpStamp();
    if (!picture) return;
    picture->setOpacity(255);
    picture->setScale(kRestScale);
}

}  // namespace bb
