#include "game/stamps/RefStampMannenhitsu.h"

#include "game/stamps/Skill.h"

namespace bb {

// Pen-nib needle: a spin, a step back, then three thrusts of 600, each called out.
void RefStampMannenhitsuAttack::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    const auto thrust = [&skill, dir](const char* combo) {
        return skill.sub().move({dir * 600, 0}, 0.3f).say(combo).move({-dir * 600, 0}, 1.0f);
    };
    skill.wait(0.5f)
        .turn(360, 1.0f)
        .move({-dir * 100, 0}, 0.3f)
        .wait(0.2f)
        .apCalc(10, 1.0f, 1.2f)
        .attackOn()
        .then(thrust("1combo"))
        .then(thrust("2combo"))
        .then(thrust("3combo"))
        .ap(0)
        .attackOff()
        .run();
}

}  // namespace bb
