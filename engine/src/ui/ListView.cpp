/*
 * A vertical scrolling list. Items are children of inner_, a node that slides behind a clip the
 * size of the list, while items_ keeps their order. refreshView stacks them and has to run after a
 * change to the items, margin, gravity or size. offset_ is how far the content has moved up from
 * its top position, and setOffset turns it into a node position. While a finger drags,
 * onTouchMoved sets the offset and update measures the speed; after release, settle uses that
 * speed to coast and then springs back from an overscroll. Presses and taps on items are reported
 * through notify.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"

namespace bb {
namespace {

// Scroll feel, per second: coasting friction, the extra brake past an end, and the
// spring that pulls an overscrolled list back.
constexpr float kFriction = 3.0f;
constexpr float kOvershootBrake = 20.0f;
constexpr float kSpring = 12.0f;
constexpr float kStopSpeed = 15.0f;   // below this the list stops coasting
constexpr float kMaxSpeed = 6000.0f;  // a flick is capped here
constexpr float kRubber = 0.5f;       // share of a drag that moves an overscrolled list

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

}  // namespace

RefPtr<ListView> ListView::create() { return createWithInit<ListView>(); }

bool ListView::init() {
    if (!Node::init()) return false;
    auto stencil = DrawNode::create();
    stencil_ = stencil.get();
    auto clip = ClippingNode::create(stencil);
    clip_ = clip.get();
    addChild(clip);
    auto inner = Node::create();
    inner_ = inner.get();
    clip_->addChild(inner);

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setInterceptDescendants(true);
    touchListener_->setSwallowTouches(true);
    // The list owns its listeners, so the callbacks may use it raw.
    touchListener_->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    touchListener_->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    touchListener_->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    touchListener_->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);

    wheelListener_ = EventListenerMouseWheel::create();
    wheelListener_->onScroll = [this](Vec2 p, float dy) { onWheel(p, dy); };
    dispatcher()->addEventListenerWithSceneGraphPriority(wheelListener_, this);

    scheduleUpdate();
    return true;
}

void ListView::setContentSize(Size s) {
    Node::setContentSize(s);
    // clip_ and stencil_ are both set in init, so a size given before that has nothing to clip
    // yet.
    if (!clip_) return;
    clip_->setContentSize(s);
    // Without clearing, the old rectangle would stay in the stencil and a list made smaller would
    // still show items outside its new size.
    stencil_->clear();
    stencil_->drawSolidRect({0, 0}, {s.width, s.height}, Color4F(1, 1, 1, 1));
    refreshView();
}

// --- items --------------------------------------------------------------------------

void ListView::pushBackCustomItem(const RefPtr<Node>& item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(const RefPtr<Node>& item, size_t index) {
    if (!item) return;
    // Pruning comes first so that the index is applied to the items still in the list. An index
    // past the end then means append.
    pruneDetachedItems();
    index = std::min(index, items_.size());
    inner_->addChild(item);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    // Both indices keep pointing at the same item: with selected_ at 2, inserting at 1 or 2 makes
    // it 3, and inserting at 3 leaves it. The value -1, for none, is never moved.
    for (long* at : {&selected_, &pressed_})
        if (*at >= static_cast<long>(index)) ++*at;
    refreshView();
}

void ListView::removeItem(size_t index) {
    pruneDetachedItems();
    if (index >= items_.size()) return;
    // Erasing from items_ drops the list's own reference, and the pointer is still needed for
    // removeChild, so one is held here.
    const RefPtr<Node> item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    inner_->removeChild(item.get());
    const long i = static_cast<long>(index);
    for (long* at : {&selected_, &pressed_}) {
        // Removing index 2 turns 2 into -1 and 4 into 3. An index just set to -1 cannot pass the
        // second test, as i is at least 0.
        if (*at == i) *at = -1;
        if (*at > i) --*at;
    }
    refreshView();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    // An item that has since been put under another parent stays there.
    for (const auto& item : items_)
        if (item->getParent() == inner_) inner_->removeChild(item.get());
    items_.clear();
    selected_ = pressed_ = -1;
    refreshView();
}

Node* ListView::getItem(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }

long ListView::getIndex(const Node* item) const {
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

// An item the game removed by itself is dropped from the list.
void ListView::pruneDetachedItems() {
    // Comparing parents also catches an item moved elsewhere, not just a removed one. No entry is
    // null, because insertCustomItem refuses null.
    std::erase_if(items_, [this](const RefPtr<Node>& item) { return item->getParent() != inner_; });
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::setGravity(Gravity g) {
    gravity_ = g;
    refreshView();
}

void ListView::refreshView() {
    pruneDetachedItems();
    const Size view = getContentSize();
    float total = 0;
    for (const auto& item : items_) total += item->getBoundingBox().size.height;
    if (!items_.empty()) total += margin_ * float(items_.size() - 1);
    // The content is never shorter than the view, so a short list hangs from the top. Heights 100
    // and 50 with a margin of 10 total 160; in a view of 300 the inner height is 300 and the item
    // tops land at 300 and 190.
    const float innerHeight = std::max(total, view.height);
    inner_->setContentSize({view.width, innerHeight});

    float top = innerHeight;
    for (const auto& item : items_) {
        const Rect box = item->getBoundingBox();
        float left = 0;
        if (gravity_ == Gravity::Center) left = (view.width - box.size.width) * 0.5f;
        if (gravity_ == Gravity::Right) left = view.width - box.size.width;
        // The item is shifted by the distance between its box and the wanted edges, which works
        // for any anchor or scale. Centred in a view 200 wide, an item 120 wide gets a left edge
        // of 40.
        item->setPosition(item->getPosition() + Vec2{left - box.getMinX(), top - box.getMaxY()});
        top -= box.size.height + margin_;
    }
    // The content may have become shorter, which would leave the old offset past the end.
    setOffset(std::clamp(offset_, 0.0f, getMaxScrollOffset()));
}

// --- scrolling ------------------------------------------------------------------------

float ListView::getMaxScrollOffset() const {
    return std::max(0.0f, inner_->getContentSize().height - getContentSize().height);
}

void ListView::setOffset(float offset) {
    // Not clamped here, since dragging and bouncing need offsets outside the range. With a view of
    // 300 and content of 1000, offset 0 gives y -700 and shows the top; the maximum, 700, gives y
    // 0 and shows the bottom.
    offset_ = offset;
    inner_->setPosition(0, getContentSize().height - inner_->getContentSize().height + offset_);
}

bool ListView::outOfBounds() const { return offset_ < 0 || offset_ > getMaxScrollOffset(); }

void ListView::jumpToTop() {
    velocity_ = 0;
    setOffset(0);
}

void ListView::jumpToBottom() {
    velocity_ = 0;
    setOffset(getMaxScrollOffset());
}

void ListView::jumpToItem(size_t index) {
    const Node* item = getItem(index);
    if (!item) return;
    velocity_ = 0;
    const float top = item->getBoundingBox().getMaxY();
    // The distance from the top of the content to the top of the item: 1000 minus 600 gives 400.
    // Items near the end are held back by the clamp and so do not reach the top of the view.
    setOffset(std::clamp(inner_->getContentSize().height - top, 0.0f, getMaxScrollOffset()));
}

void ListView::update(float dt) {
    // The speed below is a division by dt.
    if (dt <= 0) return;
    // While a finger is down the list does not settle. Moving 10 units in 0.02 s is 500 per
    // second, which from rest gives 350. A finger held still adds 0, so the speed drops to 30%
    // each frame and a late release hardly coasts.
    if (dragging_) {
        // Smoothed, so a single uneven frame does not decide the flick.
        velocity_ = std::clamp(velocity_ * 0.3f + movedThisFrame_ / dt * 0.7f, -kMaxSpeed, kMaxSpeed);
        movedThisFrame_ = 0;
        return;
    }
    settle(dt);
}

void ListView::settle(float dt) {
    const float maxOffset = getMaxScrollOffset();
    if (velocity_ != 0) {
        float next = offset_ + velocity_ * dt;
        // The exponential ties the braking to elapsed time, not to frames: two steps of 0.01 s
        // slow the list as much as one of 0.02 s.
        velocity_ *= std::exp(-kFriction * dt);
        if (next < 0 || next > maxOffset) {
            if (bounce_) {
                velocity_ *= std::exp(-kOvershootBrake * dt);
            } else {
                next = std::clamp(next, 0.0f, maxOffset);
                velocity_ = 0;
            }
        }
        if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
        setOffset(next);
    }
    // The spring waits until coasting has died out. In 0.05 s the factor is exp(-0.6), about 0.55,
    // so 40 units past an end become 22. Under half a unit it snaps, because the decay alone would
    // keep approaching without a clear finish.
    if (velocity_ == 0 && outOfBounds()) {
        const float target = std::clamp(offset_, 0.0f, maxOffset);
        float next = target + (offset_ - target) * std::exp(-kSpring * dt);
        if (std::fabs(next - target) < 0.5f) next = target;
        setOffset(next);
    }
}

// --- input ----------------------------------------------------------------------------

bool ListView::viewContains(Vec2 worldPoint) const {
    if (!getNodeToWorldTransform().isInvertible()) return false;  // shrunk to nothing
    const Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(worldPoint));
}

long ListView::itemAt(Vec2 worldPoint) const {
    if (!viewContains(worldPoint)) return -1;
    // Item boxes are in the space of inner_, which moves with the scroll. A point in the margin
    // between two items matches none and gives -1.
    const Vec2 local = inner_->convertToNodeSpace(worldPoint);
    for (size_t i = 0; i < items_.size(); ++i) {
        const Node* item = items_[i].get();
        if (item->getParent() == inner_ && item->isVisible() && item->getBoundingBox().containsPoint(local))
            return static_cast<long>(i);
    }
    return -1;
}

void ListView::notify(EventType type) {
    if (!callback_) return;
    RefPtr<ListView> keep(this);  // the callback may remove and free this list
    // The callback may replace callback_ while it runs, so a copy is called.
    const EventCallback callback = callback_;
    callback(this, type);
}

bool ListView::onTouchBegan(Touch* touch) {
    // Refusing here also keeps the touch from items scrolled out of the view.
    if (!viewContains(touch->getLocation())) return false;
    // Done before itemAt, so that pressed_ is an index into the pruned list.
    pruneDetachedItems();
    dragging_ = true;
    dragged_ = false;
    // Touching a coasting list stops it.
    velocity_ = 0;
    movedThisFrame_ = 0;
    pressed_ = itemAt(touch->getLocation());
    if (pressed_ >= 0) {
        // The item counts as selected from the press on, even if the touch then becomes a drag and
        // no SelectedItemEnd follows.
        selected_ = pressed_;
        notify(EventType::SelectedItemStart);
    }
    return true;
}

void ListView::onTouchMoved(Touch* touch) {
    // Distances are taken in the list's own space, so a scaled list still keeps up with the
    // finger.
    const float localY = convertToNodeSpace(touch->getLocation()).y;
    float dy = localY - convertToNodeSpace(touch->getPreviousLocation()).y;
    if (!dragged_) {
        const float fromStart = localY - convertToNodeSpace(touch->getStartLocation()).y;
        if (std::fabs(fromStart) <= kDragThreshold) return;
        // From here the content follows the finger from where it first touched.
        dragged_ = true;
        dy = fromStart;
        dispatcher()->takeTouch(touchListener_.get());
    }
    float next = offset_ + dy;
    if (next < 0 || next > getMaxScrollOffset()) {
        if (bounce_) {
            // The whole step is halved, including the part still in range: at offset 10 a dy of
            // -30 would reach -20, so it becomes -15 and the list stops at -5.
            dy *= kRubber;
            next = offset_ + dy;
        } else {
            next = std::clamp(next, 0.0f, getMaxScrollOffset());
        }
    }
    // Adds up what the list really moved since the last update, after the rubber or the clamp, so
    // pulling against a hard end builds up no speed.
    movedThisFrame_ += next - offset_;
    setOffset(next);
}

void ListView::onTouchEnded(Touch* touch) {
    dragging_ = false;
    movedThisFrame_ = 0;
    if (dragged_) {
        // Otherwise the speed from the last update is kept and settle goes on from it.
        if (!inertia_) velocity_ = 0;
        return;
    }
    velocity_ = 0;
    // A tap counts only when the finger lifts over the item it pressed.
    if (pressed_ < 0 || itemAt(touch->getLocation()) != pressed_) return;
    selected_ = pressed_;
    notify(EventType::SelectedItemEnd);
}

// No event is sent. With the speed at 0, the next update starts pulling an overscrolled list back.
void ListView::onTouchCancelled(Touch*) {
    dragging_ = false;
    movedThisFrame_ = 0;
    velocity_ = 0;
}

void ListView::onWheel(Vec2 location, float dy) {
    if (!viewContains(location)) return;
    velocity_ = 0;
    // The wheel stops at the ends even when bouncing is on.
    setOffset(std::clamp(offset_ + dy * kWheelStep, 0.0f, getMaxScrollOffset()));
}

}  // namespace bb
