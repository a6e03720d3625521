#include "game/battle/BackGroundSprite.h"

#include <utility>

#include "engine/action/MoveBy.h"

namespace bb {
namespace {

constexpr float kDesignHeight = 1136;

}  // namespace

RefPtr<BackGroundSprite> BackGroundSprite::create() { return createWithInit<BackGroundSprite>(); }

RefPtr<BackGroundSprite> BackGroundSprite::create(const std::string& file, double ratioX, double ratioY,
                                                  bool selfMove) {
    return createWithInit<BackGroundSprite>(file, ratioX, ratioY, selfMove);
}

bool BackGroundSprite::init() { return init("", 0, 0, false); }

bool BackGroundSprite::init(const std::string& file, double ratioX, double ratioY, bool selfMove) {
    if (!Sprite::init()) return false;
    setAnchorPoint({0, 0});
    speedRatio_ = {float(ratioX), float(ratioY)};
    selfMove_ = selfMove;
    if (file.empty()) return true;

    auto first = Sprite::create(file);
    first->setAnchorPoint({0, 0});
    first->setPosition(0, 0);
    addChild(first);
    bg1_ = first.get();
    const Size size = first->getContentSize();
    if (speedRatio_.x == 0 && speedRatio_.y < 0) return true;  // scrolls up: no second copy
    auto second = Sprite::create(file);
    second->setAnchorPoint({0, 0});
    if (speedRatio_.x > 0) {
        second->setPosition(size.width, 0);
    } else if (speedRatio_.x < 0) {
        second->setPosition(-size.width, 0);
    } else {
        second->setPosition(0, -second->getContentSize().height);
    }
    addChild(second);
    bg2_ = second.get();
    return true;
}

void BackGroundSprite::move(float dx, float dy) {
    Sprite* bg1 = getBg1();
    if (!bg1) return;
    const Vec2 step{dx * speedRatio_.x, dy * speedRatio_.y};
    if (selfMove_) runAction(MoveBy::create(0, step));
    Sprite* bg2 = getBg2();
    bg1->setPosition(bg1->getPosition() + step);
    // A layer with a single copy just moves; there is nothing to leapfrog with.
    if (!bg2) return;
    bg2->setPosition(bg2->getPosition() + step);

    if (bg2->getPositionX() < 0) {
        bg1->setPositionX(bg2->getPositionX() + bg2->getContentSize().width);
        std::swap(bg1_, bg2_);
    }
    bg1 = getBg1();
    bg2 = getBg2();
    if (bg2->getPositionX() > 0) {
        bg1->setPositionX(bg2->getPositionX() - bg2->getContentSize().width);
        std::swap(bg1_, bg2_);
    }
    bg1 = getBg1();
    bg2 = getBg2();
    if (bg1->getPositionY() > kDesignHeight) {
        bg1->setPositionY(bg2->getPositionY() - bg2->getContentSize().height);
        std::swap(bg1_, bg2_);
    }
}

}  // namespace bb
