/*
 * Shows one of two pictures for an on/off state that each click flips. Both sprites stay children
 * throughout and updateLook only switches their visibility, so init must have made them before
 * setSelected is called.
 */
#include "engine/ui/CheckBox.h"

#include "engine/scene/Sprite.h"

namespace bb {

RefPtr<CheckBox> CheckBox::create(const std::string& offImage, const std::string& onImage) {
    return createWithInit<CheckBox>(offImage, onImage);
}

bool CheckBox::init(const std::string& offImage, const std::string& onImage) {
    if (!Widget::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // A missing picture leaves an empty sprite, so the box still works.
    auto off = Sprite::create(offImage);
    if (!off) off = Sprite::create();
    auto on = Sprite::create(onImage);
    if (!on) on = Sprite::create();
    off_ = off.get();
    on_ = on.get();
    // The off picture alone sets the size; the on picture is centred on it unscaled.
    setContentSize(off_->getContentSize());
    for (Sprite* s : {off_, on_}) {
        s->setAnchorPoint({0.5f, 0.5f});
        s->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    }
    addChild(off);
    addChild(on);
    setTouchEnabled(true);
    updateLook();
    return true;
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    updateLook();
}

void CheckBox::updateLook() {
    off_->setVisible(!selected_);
    on_->setVisible(selected_);
}

// The state flips before the call, so the handler sees the new one. setSelected by itself never
// calls the handler.
void CheckBox::onClicked() {
    setSelected(!selected_);
    if (!callback_) return;
    // The copy keeps the running handler alive if it replaces callback_.
    const EventCallback callback = callback_;
    callback(this, selected_ ? EventType::Selected : EventType::Unselected);
}

}  // namespace bb
