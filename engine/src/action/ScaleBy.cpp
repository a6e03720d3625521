/*
 * Multiplies the node's scale by a factor per axis over the duration. The growth is expressed as
 * an offset from the scale at start, which scale_ combines with the node's current scale.
 */
#include "engine/action/ScaleBy.h"

#include "engine/scene/Node.h"

namespace bb {
namespace {
Vec2 scaleOf(const Node* n) { return {n->getScaleX(), n->getScaleY()}; }
}  // namespace

RefPtr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return createWithInit<ScaleBy>(duration, factor, factor);
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return createWithInit<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    factor_ = {factorX, factorY};
    return initWithDuration(duration);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startScale_ = scaleOf(target);
    scale_.start(startScale_);
}

void ScaleBy::update(float t) {
    if (!target_) return;
    // From scale 2 with factor 3 the offset is 2 halfway and 4 at the end, for 6 in total.
    const Vec2 offset{startScale_.x * (factor_.x - 1.0f) * t, startScale_.y * (factor_.y - 1.0f) * t};
    const Vec2 s = scale_.next(scaleOf(target_), offset);
    target_->setScaleX(s.x);
    target_->setScaleY(s.y);
}

RefPtr<Action> ScaleBy::clone() const { return withTagOf(create(duration_, factor_.x, factor_.y)); }

}  // namespace bb
