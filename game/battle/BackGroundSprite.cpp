#include "game/battle/BackGroundSprite.h"

namespace bb {

RefPtr<BackGroundSprite> BackGroundSprite::create() { return createWithInit<BackGroundSprite>(); }

RefPtr<BackGroundSprite> BackGroundSprite::create(const std::string& file, double ratioX, double ratioY,
                                                  bool selfMove) {
    return createWithInit<BackGroundSprite>(file, ratioX, ratioY, selfMove);
}

bool BackGroundSprite::init() { return init("", 0, 0, false); }

bool BackGroundSprite::init(const std::string& file, double ratioX, double ratioY, bool selfMove) {
    if (!Sprite::init()) return false;
    setAnchorPoint({0, 0});
    speedRatio_ = Vec2(static_cast<float>(ratioX), static_cast<float>(ratioY));
    selfMove_ = selfMove;
    if (file.empty()) return true;

    auto first = addCopy(file);
    first->setPosition(0, 0);
    bg1_ = first.get();
    const float rx = speedRatio_.x, ry = speedRatio_.y;
    // The second copy waits where the scrolling will uncover the screen; a layer that
    // only scrolls down needs none.
    if (rx == 0 && ry < 0) return true;
    auto second = addCopy(file);
    if (rx > 0) {
        second->setPosition(first->getContentSize().width, 0);
    } else if (rx < 0) {
        second->setPosition(-first->getContentSize().width, 0);
    } else {
        second->setPosition(0, -second->getContentSize().height);
    }
    bg2_ = second.get();
    return true;
}

RefPtr<Sprite> BackGroundSprite::addCopy(const std::string& file) {
    auto copy = Sprite::create(file);
    if (!copy) copy = Sprite::create();
    copy->setAnchorPoint({0, 0});
    addChild(copy);
    return copy;
}

void BackGroundSprite::move(float dx, float dy) {
    Sprite* bg1 = getBg1();
    if (!bg1) return;
    const Vec2 step(dx * speedRatio_.x, dy * speedRatio_.y);
    if (selfMove_) setPosition(getPosition() + step);
    bg1->setPosition(bg1->getPosition() + step);
    Sprite* bg2 = getBg2();
    // A single copy (a layer built to scroll down only) just moves.
    if (!bg2) return;
    bg2->setPosition(bg2->getPosition() + step);
    leapfrogHorizontally();
    leapfrogVertically();
}

// Keeps the two copies side by side over x in [0, width]: once the left one has slid
// off to the left it goes round to the right, and once the left one leaves a gap at
// x = 0 the right one comes round to fill it. The copy that jumped becomes Bg2.
void BackGroundSprite::leapfrogHorizontally() {
    const float width = getBg2()->getContentSize().width;
    if (width <= 0) return;
    for (;;) {
        Sprite* a = getBg1();
        Sprite* b = getBg2();
        Sprite* left = a->getPositionX() <= b->getPositionX() ? a : b;
        Sprite* right = left == a ? b : a;
        Sprite* jumped = nullptr;
        if (left->getPositionX() + width <= 0) {
            left->setPositionX(right->getPositionX() + width);
            jumped = left;
        } else if (left->getPositionX() > 0) {
            right->setPositionX(left->getPositionX() - width);
            jumped = right;
        }
        if (!jumped) return;
        if (jumped != getBg2()) swapCopies();
    }
}

void BackGroundSprite::leapfrogVertically() {
    Sprite* bg1 = getBg1();
    Sprite* bg2 = getBg2();
    if (bg1->getPositionY() > kDesignHeight) {
        bg1->setPositionY(bg2->getPositionY() - bg2->getContentSize().height);
        swapCopies();
    }
}

void BackGroundSprite::swapCopies() {
    WeakPtr<Sprite> first = bg1_;
    bg1_ = bg2_;
    bg2_ = first;
}

}  // namespace bb
