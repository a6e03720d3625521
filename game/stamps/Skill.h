#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/action/StepBuilder.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/WeakPtr.h"
#include "game/core/Motion.h"
#include "game/stamps/SkillPatterns.h"

namespace bb {

class GO_Chara;
class RefStamp;
class SC_Main;
class Sprite;

// The skill sequence of one stamp played by one actor. Each verb is one step of the skill's
// step list; run() ends the list with the stamp's end step, tags it so a hit can cut it
// short, and starts it on the actor:
//
//     Skill(main, actor, this).wait(0.3f).hop().say("…").attackOn().move({dir * 400, 0}, 0.3f)
//         .attackOff().run();
//
// Values written directly (a distance with dir, the opponent's x) are read when the skill is
// built, that is at launch; the call-back verbs (apCalc, heal, say …) act when the sequence
// reaches them. Steps for repeat and together come from sub():
//
//     skill.repeat(5, skill.sub().move({dir * 20, 0}, 0.1f).move({-dir * 20, 0}, 0.1f))
//
// Projectiles are made in call steps with Projectile (game/stamps/Projectile.h); blast, fan
// spray, the shiver and the volley, particles on the actor, filled shapes, buffs and random
// draws are in SkillPatterns.h.
class Skill : public StepBuilder<Skill> {
public:
    Skill(SC_Main* main, GO_Chara* actor, RefStamp* stamp);
    // The sound step plays effects at the player's volume, as every other animation's does.
    static void playSound(const std::string& file) { Motion::playSound(file); }

    // What skills read at launch.
    SC_Main* main() const { return main_.get(); }
    GO_Chara* actor() const { return actor_.get(); }
    RefStamp* stamp() const { return stamp_.get(); }
    // +1 on the bear's side, -1 on the enemy's: (dir * 400, 0) goes at the opponent.
    float dir() const { return dir_; }
    GO_Chara* opponent() const;
    Vec2 position() const;
    Vec2 home() const;
    // Where the opponent stands and its home; the actor's own when there is no opponent.
    Vec2 opponentPosition() const;
    Vec2 opponentHome() const;
    // AP(base, rate, coef) and CP(base, rate, coef) of the actor, now.
    int attackPoint(int base, float rate, float coef) const;
    int curePoint(int base, float rate, float coef) const;

    // An empty skill of the same actor, for repeat and together.
    Skill sub() const { return Skill(*this, Empty{}); }

    // --- motion --------------------------------------------------------------------------
    // jump (0, 0) 100 x1 0.3
    Skill& hop() { return jump({0, 0}, 100, 1, 0.3f); }
    Skill& moveHome(float t) { return moveTo(home(), t); }
    // Only the character picture turns, fades or flips.
    Skill& spriteTurn(float degrees, float t);
    Skill& spriteTurnTo(float degrees, float t);
    Skill& spriteFadeTo(uint8_t opacity, float t);
    Skill& spriteFadeIn(float t);
    Skill& spriteFlip(bool flipped);

    // --- effects (call-back steps) -----------------------------------------------------------
    // A call step on the living scene and actor: fn(main, actor) runs only while both are there,
    // and the step holds the stamp until then, so fn may use it (`this` in a stamp's skill).
    Skill& act(std::function<void(SC_Main* main, GO_Chara* actor)> fn);
    // Posts text on the actor's side of the line view; an empty text posts nothing.
    Skill& say(const std::string& text);
    Skill& say(const std::string& text, Color4B color);
    // The actor's state: attacking (its body hurts on contact) or normal.
    Skill& attackOn();
    Skill& attackOff();
    // AP := value, AP := AP(base, rate, coef), AP := CP(base, rate, coef).
    Skill& ap(int value);
    Skill& apCalc(int base, float rate, float coef);
    Skill& apCure(int base, float rate, float coef);
    Skill& cureEffect();
    // heal n, heal CP(base, rate, coef).
    Skill& heal(int amount);
    Skill& healCalc(int base, float rate, float coef);
    // A fresh buff on the actor itself, addBuff(actor, actor, buff): an ally's goes to whoever
    // summoned it.
    Skill& buffSelf(float tick, int count, BuffType type);
    // Removes the actor's effect child (tag 99) and the buff it carries.
    Skill& cleanup();
    // While on, the actor heals half of the damage it deals, plus 1.
    Skill& absorb(bool on);
    // The actor carries the buff from here on; it passes to the opponent on contact.
    Skill& carry(RefPtr<RefBuff> buff);
    // Swaps the line view's background.
    Skill& changeBg(const std::string& name);
    Skill& particle(SkillParticle particle);

    // --- ending ------------------------------------------------------------------------------
    // The stamp's end step (it stops playing); added once.
    Skill& end();
    // end(), then runs the sequence on the actor with the stamp tag (GO_Chara::kStampTag, 1).
    // Nothing without an actor.
    void run();

private:
    struct Empty {};
    Skill(const Skill& context, Empty);
    // A call-back step on the living actor.
    Skill& onActor(std::function<void(GO_Chara&)> fn);
    Sprite* sprite() const;

    WeakPtr<SC_Main> main_;
    WeakPtr<GO_Chara> actor_;
    RefPtr<RefStamp> stamp_;
    float dir_ = 1.0f;
    bool ended_ = false;
};

}  // namespace bb
