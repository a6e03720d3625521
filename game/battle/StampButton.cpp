#include "game/battle/StampButton.h"

#include "engine/action/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/battle/StampCharge.h"
#include "game/core/SoundUtil.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr Vec2 kCentre{185, 160};
constexpr Vec2 kBottomMiddle{185, 0};
constexpr float kFrameScale = 20.0f / 7.0f;  // the frame picture is drawn at 7/20 of the button
constexpr float kGrowTime = 0.3f;

// The stamp's name, written over the picture's own caption on a plate that hides it: the
// caption is drawn in the picture's art and is a few pixels high at the panel's scale. The plate
// is a child of the picture, so it grows with it when the stamp is charged, and as wide as the
// picture's card, so the meter still shows rising at its sides. Picture coordinates.
constexpr Size kNamePlateSize{362, 152};
constexpr Vec2 kNamePlateAt{185, 4};                // its bottom middle
constexpr Rect kNamePlateInsets{50, 50, 270, 220};  // the rounded back's corners stay round
constexpr float kNameFontSize = 84;
constexpr Size kNameBox{334, 140};
constexpr Color4B kNameOutline{StampButton::kBackColor.r, StampButton::kBackColor.g,
                               StampButton::kBackColor.b, 255};
constexpr int kNameOutlineWidth = 5;

RefPtr<Sprite> centredSprite(const std::string& file, Vec2 position) {
    auto sprite = Sprite::create(file);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(position);
    return sprite;
}

RefPtr<Node> namePlate(const std::string& name) {
    auto plate = Scale9Sprite::create(StampButton::kBackImage, kNamePlateInsets);
    plate->setContentSize(kNamePlateSize);
    plate->setColor(StampButton::kBackColor);
    plate->setCascadeOpacityEnabled(true);
    plate->setAnchorPoint({0.5f, 0.0f});
    plate->setPosition(kNamePlateAt);

    auto label = Utils::createTextNormalFont(
        name, kNameFontSize, {kNamePlateSize.width / 2, kNamePlateSize.height / 2}, {0.5f, 0.5f});
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline(kNameOutline, kNameOutlineWidth);
    label->setMaxLineWidth(kNameBox.width);
    label->setFitSize(kNameBox);
    label->setName(StampButton::kNameLabel);
    plate->addChild(label);
    return plate;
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
    if (stamp && !stamp->getName().empty()) picture->addChild(namePlate(stamp->getName()));
    picture->setCascadeOpacityEnabled(true);  // the name dims with the picture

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
