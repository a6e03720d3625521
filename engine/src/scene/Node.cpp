/*
 * Keeps the scene tree: a node holds its children, places them relative to itself and passes
 * opacity, colour, running state and drawing down to them. Adding ends in attachChild and removing
 * in detachChild, which keep the child list and the plain parent pointers in step. onEnter and
 * onExit resume and pause a node's callbacks, actions and event listeners through the Director's
 * services, while cleanup removes actions and callbacks altogether. The child list is sorted by z
 * order and arrival only when visit or getChildren needs it.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"

namespace bb {
namespace {

// One counter for all nodes, so whichever child is attached later gets the higher number, and a
// node that is attached again goes behind none of its equals in z but draws over them.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace

RefPtr<Node> Node::create() { return createWithInit<Node>(); }

Node::Node() = default;

Node::~Node() {
    // A child that is also held elsewhere outlives this node and must not point back to it.
    for (auto& child : children_) child->parent_ = nullptr;
    // Nothing may keep calling into a dead node.
    Director* director = Director::getInstance();
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
void Node::setContentSize(Size s) { contentSize_ = s; }
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

Affine Node::getNodeToParentTransform() const {
    // Scale and rotate about the anchor, which sits at position in the parent.
    const float rad = degToRad(rotation_);
    const float cs = std::cos(rad), sn = std::sin(rad);
    Affine t;
    // Clockwise rotation in a y-up space.
    t.a = cs * scaleX_;
    // At 90 degrees and scale 1, a is 0 and b is -1, so the node's x axis points straight down.
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    const Vec2 anchorPx{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // Chooses the shift that lands the anchor on position_: a node of 100 by 50, anchored at its
    // middle and placed at (200, 100) without rotation or scale, gets tx 150 and ty 75.
    t.tx = position_.x - (t.a * anchorPx.x + t.c * anchorPx.y);
    t.ty = position_.y - (t.b * anchorPx.x + t.d * anchorPx.y);
    return t;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through the nearest parent first
    // and the root last. Nothing is cached: the whole chain is worked out at each call.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return transformRect(Rect(0, 0, contentSize_.width, contentSize_.height), getNodeToParentTransform());
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // The parent's displayed value already includes what its own ancestors pass down, so there is
    // no need to climb further. A parent that does not cascade counts as opaque.
    const uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Rounds down: 128 under a parent at 128 gives 64.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (!cascadeOpacity_) return;
    for (auto& child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool e) {
    cascadeOpacity_ = e;
    // Told directly, because updateDisplayedOpacity stops at a node that does not cascade and the
    // children would keep the dimmed value from before.
    for (auto& child : children_) child->updateDisplayedOpacity(e ? displayedOpacity_ : 255);
}

void Node::setColor(Color3B c) {
    color_ = c;
    const Color3B parentColor =
        (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(Color3B parentColor) {
    displayedColor_ = {static_cast<uint8_t>(color_.r * parentColor.r / 255),
                       static_cast<uint8_t>(color_.g * parentColor.g / 255),
                       static_cast<uint8_t>(color_.b * parentColor.b / 255)};
    if (!cascadeColor_) return;
    for (auto& child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool e) {
    cascadeColor_ = e;
    // White is the neutral parent colour: 255 leaves each channel as it was.
    for (auto& child : children_) child->updateDisplayedColor(e ? displayedColor_ : Color3B::white());
}

// --- children -------------------------------------------------------------------

void Node::addChild(const RefPtr<Node>& child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(const RefPtr<Node>& child, int localZOrder) { attachChild(child, localZOrder); }

void Node::addChild(const RefPtr<Node>& child, int localZOrder, int tag) {
    if (!child) return;
    // Set before attaching, which may run the child's onEnter, so that the handler already sees
    // its tag.
    child->setTag(tag);
    attachChild(child, localZOrder);
}

void Node::addChild(const RefPtr<Node>& child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    attachChild(child, localZOrder);
}

void Node::attachChild(const RefPtr<Node>& child, int z) {
    if (!child || child.get() == this) return;
    if (child->parent_) {
        // Moving a node between parents keeps it alive through the hand-over.
        RefPtr<Node> keep = child;
        // Without cleanup, so its actions and callbacks survive the move; onExit pauses them and
        // onEnter under a running parent resumes them.
        child->removeFromParent(false);
    }
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.push_back(child);
    childrenDirty_ = true;
    // Brings the child's whole subtree in line with its new parent, since the values shown until
    // now came from the old one or from none.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    // Comes last, so that the child's handlers find its parent, z order and displayed colour in
    // place.
    if (running_) child->onEnter();
}

void Node::detachChild(size_t index, bool cleanup) {
    RefPtr<Node> child = children_[index];  // keep alive until fully detached
    // Exit and cleanup come while parent_ is still set, so their handlers can still reach the
    // parent.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Node::removeChild(Node* child, bool cleanup) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

// Goes from the last child to the first, so no erase has to shift the others. The list is tested
// anew each time, so a child added by a handler on the way is removed too.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only, in whatever order the list has now; among several with the same
// tag the first one found wins.
Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        // Arrival has to be compared as well, since a stable sort alone keeps the order of the
        // last sort. If A and then B arrive at z 0, and A goes to 1 and later back to 0, the list
        // stands as B, A; arrival restores A, B.
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// Returns the live list, not a copy: a caller that adds or removes children while walking it
// should copy it first, as onEnter does.
const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // The order belongs to the parent's list, so it is the parent that has to sort again.
    if (parent_) parent_->childrenDirty_ = true;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a subtree that is not attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- life cycle -------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are entered, so that a child added by one of their handlers is
    // entered by attachChild; it is not in the copy below.
    running_ = true;
    resume();
    // Children may be added or removed by onEnter handlers: iterate over a copy.
    const std::vector<RefPtr<Node>> kids = children_;
    // Since the copy was made a handler may have removed a child or already started it; both are
    // passed over.
    for (const auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    // Children leave before this node pauses, the reverse of onEnter. The copy also keeps them
    // alive if a handler removes them.
    const std::vector<RefPtr<Node>> kids = children_;
    for (const auto& c : kids)
        if (c->running_) c->onExit();
    pause();
    running_ = false;
}

// Covers the whole subtree, running or not. Event listeners are not touched here; the destructor
// removes this node's.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const std::vector<RefPtr<Node>> kids = children_;
    for (const auto& c : kids) c->cleanup();
}

// --- actions ------------------------------------------------------------------------

Action* Node::runAction(const RefPtr<Action>& action) {
    if (!action) return nullptr;
    // Handed over as paused while the node is not running, so an action given before the node
    // enters waits for the resume in onEnter.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_ || paused_);
    return action.get();
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}
size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsByTag(this, tag);
}

// --- scheduling -----------------------------------------------------------------------

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this, !running_ || paused_);
}
void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(
        std::move(fn), this, interval, Scheduler::kRepeatForever, 0.0f, !running_ || paused_, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // No interval and no repeats, so the callback is due a single time, after delay.
    Director::getInstance()->getScheduler()->schedule(std::move(fn), this, 0.0f, 0, delay,
                                                      !running_ || paused_, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

void Node::pause() {
    // Remembered here too, so that actions and callbacks added during the pause also start paused.
    // Children are not paused by this; onExit reaches them one by one.
    paused_ = true;
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    Director* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
    d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- drawing --------------------------------------------------------------------------

int Node::maskVisits_ = 0;

void Node::visit(Renderer& renderer, const Affine& parentToWorld, bool parentDirty) {
    (void)parentDirty;
    if (!visible_) return;
    // While a clipping stencil is being visited maskVisits_ is above zero, and a node of opacity 0
    // is still drawn, because there it gives the mask its shape. Elsewhere such a node skips its
    // own drawing, though its children are still visited if it does not cascade.
    const bool transparent = displayedOpacity_ == 0 && maskVisits_ == 0;
    if (transparent && cascadeOpacity_) return;  // every descendant is as transparent
    const Affine world = parentToWorld * getNodeToParentTransform();
    // The two loops below split the list at z 0 and need it in order: with children at -1, 0 and
    // 2, the first is drawn, then this node, then the other two.
    sortChildrenIfNeeded();
    // Children below zero draw behind this node's own content.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, world, parentDirty);
    if (!transparent) draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, parentDirty);
}

}  // namespace bb
