/*
 * Turns chained calls into one sequence of actions that plays on the actor. Each step method
 * appends to the list and returns the skill, and nothing plays until run() adds the stamp's
 * ending, builds the sequence and starts it. Getters such as opponentHome() read the battle while
 * the list is being chained, whereas steps made with onActor(), act() or call() do their work when
 * reached. Those steps look up the battle and actor again at that moment and do nothing if one
 * they need is gone.
 */
#include "game/stamps/Skill.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/battle/StampLineView.h"
#include "game/stamps/RefStamp.h"

namespace bb {

// The direction is read once here, so a change of side while the steps play does not alter
// distances already worked out from it.
Skill::Skill(SC_Main* main, GO_Chara* actor, RefStamp* stamp) : main_(main), actor_(actor), stamp_(stamp) {
    if (main && actor) dir_ = static_cast<float>(main->getCharaDirection(actor));
}

// Starts an empty list for the same battle, actor, stamp and direction. Steps already queued on
// the context and its ended_ flag are not taken over.
Skill::Skill(const Skill& context, Empty)
    : main_(context.main_), actor_(context.actor_), stamp_(context.stamp_), dir_(context.dir_) {}

GO_Chara* Skill::opponent() const {
    SC_Main* m = main();
    GO_Chara* a = actor();
    return m && a ? m->getDestGo(a) : nullptr;
}

Vec2 Skill::position() const {
    GO_Chara* a = actor();
    return a ? a->getPosition() : Vec2{};
}

Vec2 Skill::home() const {
    GO_Chara* a = actor();
    return a ? a->getFirstPosi() : Vec2{};
}

// With no opponent this falls back to the actor's own position, so a move aimed at it stays put
// instead of heading for (0, 0).
Vec2 Skill::opponentPosition() const {
    const GO_Chara* o = opponent();
    return o ? o->getPosition() : position();
}

Vec2 Skill::opponentHome() const {
    const GO_Chara* o = opponent();
    return o ? o->getFirstPosi() : home();
}

// Computed at once, while chaining; apCalc() is the variant that waits until its step plays.
int Skill::attackPoint(int base, float rate, float coef) const {
    return stamp_ ? stamp_->calcAttackPoint(base, rate, actor(), coef) : 0;
}

int Skill::curePoint(int base, float rate, float coef) const {
    return stamp_ ? stamp_->calcCurePoint(base, rate, actor(), coef) : 0;
}

// --- motion ----------------------------------------------------------------------------------

Sprite* Skill::sprite() const {
    GO_Chara* a = actor();
    return a ? a->getSpChara() : nullptr;
}

// Turns only the picture, leaving the actor's own rotation alone. The sprite is looked up while
// chaining, unlike in spriteFlip(), which fetches it when the step plays.
Skill& Skill::spriteTurn(float degrees, float t) { return on(sprite(), sub().turn(degrees, t)); }

Skill& Skill::spriteTurnTo(float degrees, float t) { return on(sprite(), sub().turnTo(degrees, t)); }

Skill& Skill::spriteFadeTo(uint8_t opacity, float t) { return on(sprite(), sub().fadeTo(opacity, t)); }

Skill& Skill::spriteFadeIn(float t) { return on(sprite(), sub().fadeIn(t)); }

Skill& Skill::spriteFlip(bool flipped) {
    return onActor([flipped](GO_Chara& a) {
        if (Sprite* sprite = a.getSpChara()) sprite->setFlippedX(flipped);
    });
}

// --- effects -----------------------------------------------------------------------------------

Skill& Skill::onActor(std::function<void(GO_Chara&)> fn) {
    // Held weakly because the actor runs the sequence that owns this step; a strong reference
    // would make the actor and its own action keep each other alive.
    WeakPtr<GO_Chara> actor = actor_;
    return call([actor, fn = std::move(fn)] {
        if (GO_Chara* a = actor.get()) fn(*a);
    });
}

// fn receives both pointers non-null, so skills can use them unchecked.
Skill& Skill::act(std::function<void(SC_Main*, GO_Chara*)> fn) {
    // The stamp rides along unused: it only has to outlive the step.
    return call([main = main_, actor = actor_, stamp = stamp_, fn = std::move(fn)] {
        SC_Main* m = main.get();
        GO_Chara* a = actor.get();
        if (m && a) fn(m, a);
    });
}

Skill& Skill::say(const std::string& text) {
    SC_Main* m = main();
    GO_Chara* a = actor();
    // Without a battle or an actor no step is added, and the chain simply continues.
    if (!m || !a) return self();
    return add(m->addStampViewMsgAction(text, a));
}

Skill& Skill::say(const std::string& text, Color4B color) {
    SC_Main* m = main();
    GO_Chara* a = actor();
    if (!m || !a) return self();
    return add(m->addStampViewMsgAction(text, a, color));
}

Skill& Skill::attackOn() {
    GO_Chara* a = actor();
    return a ? add(a->stateAttack()) : self();
}

Skill& Skill::attackOff() {
    GO_Chara* a = actor();
    return a ? add(a->stateNormal()) : self();
}

Skill& Skill::ap(int value) {
    return onActor([value](GO_Chara& a) { a.setAttackPoint(value); });
}

// The value is worked out when the step plays, so it follows whatever earlier steps did to the
// actor. The stamp is held strongly so that it is still there by then.
Skill& Skill::apCalc(int base, float rate, float coef) {
    RefPtr<RefStamp> stamp = stamp_;
    return onActor([stamp, base, rate, coef](GO_Chara& a) {
        if (stamp) a.setAttackPoint(stamp->calcAttackPoint(base, rate, &a, coef));
    });
}

// Stores the cure formula's result as the attack point; it heals nobody by itself, unlike
// healCalc().
Skill& Skill::apCure(int base, float rate, float coef) {
    RefPtr<RefStamp> stamp = stamp_;
    return onActor([stamp, base, rate, coef](GO_Chara& a) {
        if (stamp) a.setAttackPoint(stamp->calcCurePoint(base, rate, &a, coef));
    });
}

Skill& Skill::cureEffect() {
    // The bb:: is needed: inside the class the plain name would find this method instead of the
    // free function.
    return onActor([](GO_Chara& a) { bb::cureEffect(&a); });
}

Skill& Skill::heal(int amount) {
    WeakPtr<SC_Main> main = main_;
    return onActor([main, amount](GO_Chara& a) {
        if (SC_Main* m = main.get()) m->cureToChara(&a, amount);
    });
}

Skill& Skill::healCalc(int base, float rate, float coef) {
    WeakPtr<SC_Main> main = main_;
    RefPtr<RefStamp> stamp = stamp_;
    return onActor([main, stamp, base, rate, coef](GO_Chara& a) {
        SC_Main* m = main.get();
        if (m && stamp) m->cureToChara(&a, stamp->calcCurePoint(base, rate, &a, coef));
    });
}

Skill& Skill::buffSelf(float tick, int count, BuffType type) {
    WeakPtr<SC_Main> main = main_;
    return onActor([main, tick, count, type](GO_Chara& a) {
        // A new buff is made each time the step plays, with the actor passed for both characters.
        if (SC_Main* m = main.get()) m->addBuff(&a, &a, makeBuff(tick, count, type).get());
    });
}

Skill& Skill::cleanup() {
    return onActor([](GO_Chara& a) {
        a.removeChildByTag(GO_Chara::kEffectTag);
        // Also ends what carry() set, so a buff to be carried must still be in use before this
        // step.
        a.setBuff(nullptr);
    });
}

Skill& Skill::absorb(bool on) {
    return onActor([on](GO_Chara& a) { a.setAbsorb(on); });
}

Skill& Skill::carry(RefPtr<RefBuff> buff) {
    // The step owns a reference to the buff, so a repeated step sets the same object again rather
    // than a copy.
    return onActor([buff = std::move(buff)](GO_Chara& a) { a.setBuff(buff.get()); });
}

Skill& Skill::changeBg(const std::string& name) {
    WeakPtr<SC_Main> main = main_;
    return call([main, name] {
        SC_Main* m = main.get();
        if (StampLineView* view = m ? m->getStampLineView() : nullptr) view->changeBg(name);
    });
}

Skill& Skill::particle(SkillParticle particle) {
    return onActor([particle = std::move(particle)](GO_Chara& a) { attachParticle(&a, particle); });
}

// --- ending --------------------------------------------------------------------------------------

Skill& Skill::end() {
    // Guards against a second ending: a skill may call end() itself and add more steps, and run()
    // will not append it again. Without a stamp there is no ending.
    if (ended_ || !stamp_) return self();
    ended_ = true;
    return add(stamp_->playEndAction());
}

void Skill::run() {
    GO_Chara* a = actor();
    if (!a) return;
    // The ending has to be queued before build(), which turns the list into the action. The tag is
    // set before the start, so the running skill carries it from its first step.
    end();
    RefPtr<FiniteTimeAction> sequence = build();
    sequence->setTag(GO_Chara::kStampTag);
    a->runAction(sequence);
}

}  // namespace bb
