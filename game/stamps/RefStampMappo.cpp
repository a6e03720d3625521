#include "game/stamps/RefStampMappo.h"

#include "game/stamps/Skill.h"

namespace bb {
namespace {

// A dash of 400 at the opponent and back with a fixed attack point of 1, whatever the attack value.
Skill rush(const Skill& skill) {
    const float dir = skill.dir();
    return skill.sub().ap(1).attackOn().move({dir * 400, 0}, 0.3f).move({-dir * 400, 0}, 0.3f).ap(0);
}

}  // namespace

void RefStampMappoAttack::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0)
        .say("このクマ野郎！！！")
        .hop()
        .wait(0.2f)
        .then(rush(skill))
        .wait(0.2f)
        .say("駆逐ダァ！！")
        .then(rush(skill))
        .wait(0.2f)
        .then(rush(skill))
        .attackOff()
        .run();
}

}  // namespace bb
