#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Math.h"

namespace bb {

// The timed steps any animated node can take, one after another. A builder derives from it
// (CRTP) and adds its own verbs on top; the game's are Skill (an actor's skill sequence) and
// Motion (any other node's sequence). Every verb appends one step and returns the builder, so a
// chain reads like the step list it plays. Times are seconds, angles degrees clockwise.
// Self supplies `static void playSound(const std::string& file)`: how loud an effect plays is
// the game's business, not the engine's.
template <class Self>
class StepBuilder {
public:
    Self& wait(float t) { return add(DelayTime::create(t)); }
    Self& move(Vec2 by, float t) { return add(MoveBy::create(t, by)); }
    Self& moveTo(Vec2 to, float t) { return add(MoveTo::create(t, to)); }
    // Straight to `at`, at this instant.
    Self& place(Vec2 at) { return add(Place::create(at)); }
    Self& jump(Vec2 by, float height, int times, float t) {
        return add(JumpBy::create(t, by, height, times));
    }
    Self& jumpTo(Vec2 to, float height, int times, float t) {
        return add(JumpTo::create(t, to, height, times));
    }
    // A cubic curve from wherever the node is, through control1 then control2, to end.
    Self& bezierTo(Vec2 end, Vec2 control1, Vec2 control2, float t) {
        return add(BezierTo::create(t, BezierConfig{control1, control2, end}));
    }
    Self& turn(float degrees, float t) { return add(RotateBy::create(t, degrees)); }
    // Straight from the node's angle to this one, whole turns included.
    Self& turnTo(float degrees, float t) { return add(RotateTo::create(t, degrees)); }
    Self& scaleBy(float factor, float t) { return add(ScaleBy::create(t, factor)); }
    Self& scaleBy(float factorX, float factorY, float t) { return add(ScaleBy::create(t, factorX, factorY)); }
    Self& scaleTo(float scale, float t) { return add(ScaleTo::create(t, scale)); }
    Self& scaleTo(float scaleX, float scaleY, float t) { return add(ScaleTo::create(t, scaleX, scaleY)); }
    Self& fadeTo(uint8_t opacity, float t) { return add(FadeTo::create(t, opacity)); }
    Self& fadeIn(float t) { return add(FadeIn::create(t)); }
    Self& fadeOut(float t) { return add(FadeOut::create(t)); }
    Self& show() { return add(Show::create()); }
    Self& hide() { return add(Hide::create()); }
    // Hidden then shown, `times` times over t; the node ends as visible as it started.
    Self& blink(float t, int times) { return add(Blink::create(t, times)); }

    // Plays the effect file once, at this instant.
    Self& sound(const std::string& file) {
        return call([file] { Self::playSound(file); });
    }
    // A call-back step: fn runs at this instant.
    Self& call(std::function<void()> fn) { return add(CallFunc::create(std::move(fn))); }

    // The steps of `steps`, `times` times in a row.
    Self& repeat(int times, const Self& steps) {
        if (times <= 0) return self();
        return add(Repeat::create(steps.build(), static_cast<unsigned>(times)));
    }
    // The branches at the same time; lasts as long as the longest.
    template <class... More>
    Self& together(const Self& first, const More&... more) {
        return add(Spawn::create(std::vector<RefPtr<FiniteTimeAction>>{first.build(), more.build()...}));
    }
    // The steps of `steps` run on another node (a picture child, the clock text) as one step
    // here; without a node they only take their time.
    Self& on(Node* node, const Self& steps) {
        if (!node) return wait(steps.build()->getDuration());
        return add(TargetedAction::create(RefPtr<Node>(node), steps.build()));
    }
    // Any other action as one step.
    Self& then(RefPtr<FiniteTimeAction> action) { return add(std::move(action)); }
    // The steps of another builder, in place (a named part of a longer list).
    Self& then(const Self& steps) {
        steps_.insert(steps_.end(), steps.steps_.begin(), steps.steps_.end());
        return self();
    }

    // The steps so far as one sequence.
    RefPtr<FiniteTimeAction> build() const { return Sequence::create(steps_); }
    size_t size() const { return steps_.size(); }

protected:
    Self& self() { return static_cast<Self&>(*this); }
    Self& add(RefPtr<FiniteTimeAction> step) {
        if (step) steps_.push_back(std::move(step));
        return self();
    }

    std::vector<RefPtr<FiniteTimeAction>> steps_;
};

}  // namespace bb
