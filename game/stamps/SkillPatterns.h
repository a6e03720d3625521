#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "game/core/Motion.h"
#include "game/stamps/RefBuff.h"

namespace bb {

class GameObject;
class GO_Chara;
class RefStamp;
class SC_Main;
class Skill;

// The parts of an actor that an effect can sit on.
enum class SkillPart {
    Actor,   // the actor itself
    Sprite,  // its character picture (GO_Chara::getSpChara); the reset clears its children
    Back,    // its backing sprite (GO_Chara::getSpBack)
};

// A particle effect that a skill puts on its actor.
struct SkillParticle {
    std::string file;
    Vec2 at{};
    float scale = 1.0f;
    SkillPart on = SkillPart::Actor;
    int tag = Node::kInvalidTag;
    Motion motion{};  // its own steps, if any (grow, shrink, remove itself)
};

// The picture of a particle effect from its description file, named after the file and
// removed when it has finished.
RefPtr<Node> skillParticle(const std::string& file, float scale = 1.0f);
// Filled shapes centred on (0, 0).
RefPtr<Node> filledCircle(float radius, Color4F color);
RefPtr<Node> filledRect(Size size, Color4F color);
// The band between two radii, filled.
RefPtr<Node> filledRing(float innerRadius, float outerRadius, Color4F color);

// Adds the particle to that part of the actor and starts its motion; none when the part is
// missing.
Node* attachParticle(GO_Chara* actor, const SkillParticle& particle);
// The cure effect: its sound and the cure particle on the actor.
void cureEffect(GO_Chara* actor);

// A fresh buff, as RefBuff::setup(tick, count, type) makes it.
RefPtr<RefBuff> makeBuff(float tick, int count, BuffType type);

// "A random number modulo n" from the seeded generator; 0 for n <= 0.
int drawRandom(int n);

// One particle projectile flying from the actor through the opponent's position to twice the
// distance, growing from startScale to 1 on the way; hit box 150 x 150. `offset` moves its
// start away from the actor.
GameObject* blast(SC_Main* main, GO_Chara* actor, const std::string& particle, int attackPoint,
                  float startScale, RefBuff* buff = nullptr, Vec2 offset = {});
// Ten pellets that leave one every 0.1 s and fan out forward and down, the first steepest.
// picture() makes each pellet's picture.
void fanSpray(SC_Main* main, GO_Chara* actor, const RefStamp* stamp,
              const std::function<RefPtr<Node>()>& picture, int attackPoint);

// Shared steps of several skills, spliced in with Skill::then.
// The shiver: five times [move (dir * 20, 0) 0.1; move (-dir * 20, 0) 0.1].
Skill shiver(const Skill& skill);
// The volley from up in the air: a spin and a throw, then twice [drop 200, a spin and a throw].
// Spins are -360 in 0.3 s; `throwOne` is an act step (Skill::act).
Skill volley(const Skill& skill, const std::function<void(SC_Main* main, GO_Chara* actor)>& throwOne);

}  // namespace bb
