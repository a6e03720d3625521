#include "engine/ui/Widget.h"

#include "engine/core/Director.h"

namespace bb {

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The widget owns the listener, so the callbacks may use it raw.
    listener_->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    updateListener();
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    updateListener();
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    updateListener();
}

void Widget::updateListener() {
    const bool live = touchEnabled_ && enabled_;
    if (listener_) listener_->setEnabled(live);
    // A touch in progress is dropped for good, even if the widget comes back before it ends.
    if (!live) {
        tracking_ = false;
        setHighlighted(false);
    }
}

void Widget::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }
bool Widget::isSwallowTouches() const { return listener_->isSwallowTouches(); }

bool Widget::hitTest(Vec2 worldPoint) const {
    // A widget shrunk to nothing (scale 0, as before a pop-in) is not there to touch.
    if (!getNodeToWorldTransform().isInvertible()) return false;
    const Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(worldPoint));
}

void Widget::setHighlighted(bool h) {
    if (h == highlighted_) return;
    highlighted_ = h;
    onHighlightChanged();
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!hitTest(touch->getLocation())) return false;
    tracking_ = true;
    setHighlighted(true);
    notify(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    setHighlighted(hitTest(touch->getLocation()));
    notify(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    const bool inside = hitTest(touch->getLocation());
    setHighlighted(false);
    RefPtr<Widget> keep(this);  // the callbacks may remove and free this widget
    notify(inside ? TouchEventType::Ended : TouchEventType::Canceled);
    // The touch callback may have disabled or detached the widget.
    if (inside && enabled_ && isRunning()) onClicked();
}

void Widget::onTouchCancelled(Touch*) {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    notify(TouchEventType::Canceled);
}

void Widget::notify(TouchEventType type) {
    if (!touchCallback_) return;
    RefPtr<Widget> keep(this);                           // the callback may remove and free this widget
    const TouchEventCallback callback = touchCallback_;  // and may replace itself
    callback(this, type);
}

}  // namespace bb
