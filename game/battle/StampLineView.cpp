#include "game/battle/StampLineView.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"

namespace bb {
namespace {

constexpr float kPlayerX = 200;
constexpr float kEnemyX = 440;
constexpr float kStep = 60;

}  // namespace

RefPtr<StampLineView> StampLineView::create() { return createWithInit<StampLineView>(); }

bool StampLineView::init() {
    if (!Sprite::init()) return false;
    spStampBase_ = Sprite::create();
    spStampBase_->setAnchorPoint({0, 0});
    addChild(spStampBase_);
    return true;
}

int StampLineView::addStamp(RefStamp* stamp, bool isPlayer) {
    if (!stamp) return -1;
    stamp->getTimer()->setTime(0);
    stampList_.emplace_back(stamp);
    auto row = Sprite::create(stamp->getImgId());
    row->setScale(0.45f);
    row->setPosition(isPlayer ? kPlayerX : kEnemyX, positionY_);
    row->setTag(++index_);
    spStampBase_->addChild(row);
    positionY_ -= kStep;
    spStampBase_->setPositionY(spStampBase_->getPositionY() + kStep);
    return index_;
}

void StampLineView::addMsg(const std::string& text, bool isPlayer, Color4B color) {
    if (text.empty()) return;
    auto label = Label::createWithTTF(text, "fonts/JKG-M_3.ttf", 24);
    label->setTextColor(color);
    label->setPosition(isPlayer ? kPlayerX : kEnemyX, positionY_);
    spStampBase_->addChild(label);
    positionY_ -= kStep;
    spStampBase_->setPositionY(spStampBase_->getPositionY() + kStep);
}

void StampLineView::setStampResult(int row, STAMP_RESULT result) {
    Node* target = row < 0 ? nullptr : spStampBase_->getChildByTag(row);
    if (!target) return;
    const char* file = result == STAMP_RESULT_HIT      ? "stamp_result_hit.png"
                       : result == STAMP_RESULT_CANCEL ? "stamp_result_cancel.png"
                                                       : nullptr;
    if (!file) return;
    target->addChild(Sprite::create(file));
}

void StampLineView::changeBg(const std::string& name) { logInfo("changeBg %s", name.c_str()); }

}  // namespace bb
