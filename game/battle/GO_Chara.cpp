/*
 * Puts a fighter on screen for a character record and runs its idle, hit and leaving motions. The
 * record owns the hit points: addPower changes them, updateStatus turns them into the bar's width
 * and isDead reads them, so the bar is only as fresh as the last updateStatus. setupChara has to
 * come first, since it attaches the record and builds the child sprites. Motions report their end
 * through callbacks holding weak pointers, and tags let one motion be stopped without the others.
 */
#include "game/battle/GO_Chara.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "game/core/Motion.h"

namespace bb {
namespace {

constexpr Size kCharaSize{370, 320};
constexpr Color3B kPowerColor{255, 215, 0};
constexpr Vec2 kPowerMaxPosition{-110, 200};
// Both bar sprites are anchored at their left edge, so the frame begins 10 units left of the fill.
constexpr Vec2 kPowerPosition{-100, 200};
constexpr float kBlinkTime = 0.5f;
constexpr int kBlinkTimes = 10;
constexpr float kBobHeight = 30.0f;
constexpr float kBobTime = 0.3f;

}  // namespace

RefPtr<GO_Chara> GO_Chara::create() { return createWithInit<GO_Chara>(); }

RefPtr<RefStamp> GO_Chara::think(SC_Main*, float) { return {}; }

// A null record is accepted: the picture then has no file, the scale stays as it was and the
// fighter counts as dead.
void GO_Chara::setupChara(RefChara* chara) {
    state_ = GO_STATE_NORMAL;
    setAttackPoint(0);
    guardBreak_ = false;
    setRefChara(chara);
    setAnchorPoint({0.5f, 0.5f});

    auto back = Sprite::create();
    back->setAnchorPoint({0.5f, 0.5f});
    back->setContentSize(kCharaSize);
    addChild(back);
    spBack_ = back.get();

    auto picture = Sprite::create(chara ? chara->getImgId() : std::string());
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setContentSize(kCharaSize);
    addChild(picture);
    spChara_ = picture.get();

    auto frame = Sprite::create("hp_bg.png");
    frame->setAnchorPoint({0.0f, 0.5f});
    frame->setPosition(kPowerMaxPosition);
    addChild(frame);
    spPowerMax_ = frame.get();

    auto bar = Sprite::create();
    bar->setColor(kPowerColor);
    // The left anchor pins that edge, so a shrinking width empties the bar from the right.
    bar->setAnchorPoint({0.0f, 0.5f});
    bar->setPosition(kPowerPosition);
    addChild(bar);
    spPower_ = bar.get();

    if (chara) setScale(chara->getBaseScale());
    stampIndex_ = -1;
    updateStatus(0);
}

void GO_Chara::updateStatus(float) {
    Sprite* bar = getSpPower();
    if (!bar || !refChara_) return;
    const RefStatus* hp = refChara_->getHp();
    // A character without max hp shows an empty bar rather than dividing by zero.
    const float width = hp->getMax() > 0 ? float(hp->getValue()) / float(hp->getMax()) * kPowerWidth : 0.0f;
    bar->setTextureRect(Rect(0, 0, width, kPowerHeight));
}

// Negative deltas hurt and positive ones heal; the new hp is returned, or 0 without a record. With
// 30 of 100, -50 gives 0 and +90 gives 100. Summing in float keeps a huge delta from overflowing
// an int.
int GO_Chara::addPower(int delta) {
    if (!refChara_) return 0;
    RefStatus* hp = refChara_->getHp();
    const float sum = float(hp->getValue()) + float(delta);
    const int value = static_cast<int>(std::clamp(sum, 0.0f, float(hp->getMax())));
    hp->setValue(value);
    return value;
}

bool GO_Chara::isDead() const { return !refChara_ || refChara_->getHp()->getValue() <= 0; }

void GO_Chara::effectDamage(bool knock) {
    state_ = GO_STATE_DAMAGE;
    // The fighter may be gone before the motion ends, so the callback holds it weakly and does
    // nothing then.
    WeakPtr<GO_Chara> self(this);
    const auto recover = [self, knock] {
        GO_Chara* go = self.get();
        if (!go) return;
        // Blinking toggles visibility, so the fighter is shown explicitly at the end.
        go->setVisible(true);
        go->setState(GO_STATE_NORMAL);
        // A knock-back cuts the stamp short: its sequence was stopped, so nothing else ends it.
        if (knock && go->getRefChara()) {
            for (auto& stamp : go->getRefChara()->getCmdStampList()) stamp->setPlaying(false);
        }
    };
    if (knock) {
        // The stamp's motion must stop first, or it would compete with the move home. That move
        // takes 0.1 seconds beside a 0.5 second blink, and recover waits for both. Without a knock
        // the stamp carries on.
        stopActionByTag(kStampTag);
        Motion()
            .together(Motion().blink(kBlinkTime, kBlinkTimes), Motion().moveTo(firstPosi_, 0.1f))
            .call(recover)
            .runOn(this);
    } else {
        Motion().blink(kBlinkTime, kBlinkTimes).call(recover).runOn(this);
    }
}

void GO_Chara::goNormalMove() {
    // Up and down cancel out, so the loop does not drift. The tag lets the idle be stopped on its
    // own; stopped halfway, it leaves an offset that initState removes by restoring firstPosi_.
    Motion()
        .move({0, kBobHeight}, kBobTime)
        .move({0, -kBobHeight}, kBobTime)
        .tagged(kIdleTag)
        .runForeverOn(this);
}

// Undoes what a stamp may leave on the fighter and its picture: place, scale, turn, flip, effects,
// guard break and absorb. It does not itself touch hp or state_.
void GO_Chara::initState() {
    if (refChara_) setScale(refChara_->getBaseScale());
    setPosition(firstPosi_);
    setBuff(nullptr);
    setRotation(0);
    removeChildByTag(kEffectTag);
    if (Sprite* picture = getSpChara()) {
        picture->setFlippedX(firstFlipX_);
        picture->setRotation(0);
        picture->removeAllChildren();
    }
    guardBreak_ = false;
    setAbsorb(false);
}

void GO_Chara::ifNoStampToNormal() {
    // The idle bob is a running action too, so repeated calls do nothing until it is stopped. The
    // reset comes before the bob, which moves relative to the current position.
    if (getNumberOfRunningActions() != 0) return;
    initState();
    goNormalMove();
}

void GO_Chara::showHp(bool show) {
    if (Sprite* bar = getSpPower()) bar->setVisible(show);
    if (Sprite* frame = getSpPowerMax()) frame->setVisible(show);
}

void GO_Chara::effectNakamaEnd() {
    stopActionByTag(kStampTag);
    // The record is marked ended at once, while the delete flag follows only after the blink and
    // fade, 0.8 seconds later.
    if (refChara_) refChara_->setNakamaState(NAKAMA_END);
    WeakPtr<GO_Chara> self(this);
    const Motion leave = Motion().blink(kBlinkTime, kBlinkTimes).fadeOut(0.3f).call([self] {
        if (GO_Chara* go = self.get()) go->setFlagDelete(true);
    });
    // The motion runs on the picture when there is one, yet the callback still flags the fighter,
    // not the picture.
    if (Sprite* picture = getSpChara()) {
        leave.runOn(picture);
    } else {
        leave.runOn(this);
    }
}

RefPtr<FiniteTimeAction> GO_Chara::stateAttack() { return setStateAction(GO_STATE_ATTACK); }

RefPtr<FiniteTimeAction> GO_Chara::stateNormal() { return setStateAction(GO_STATE_NORMAL); }

// The state changes when the returned action is run, not when it is created, so it can be placed
// at a chosen point in a sequence.
RefPtr<FiniteTimeAction> GO_Chara::setStateAction(GO_STATE state) {
    WeakPtr<GO_Chara> self(this);
    return CallFunc::create([self, state] {
        if (GO_Chara* go = self.get()) go->setState(state);
    });
}

}  // namespace bb
