#include "game/stamps/RefStampMadMappo.h"

#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kThrow = "se_sonorail_battle02.mp3";
constexpr const char* kMad = "particle_mad.plist";

}  // namespace

// Fury on its back, then a dash that swings the body through the opponent and back.
void RefStampMadMappoAttack::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.3f)
        .say("ムショイキダァ！！")
        .hop()
        .particle({.file = kMad,
                   .at = {185, 160},
                   .scale = 0.5f,
                   .on = SkillPart::Back,
                   .motion = Motion().scaleTo(1.5f, 0.2f).wait(0.5f).removeSelf()})
        .apCalc(10, 10.0f, 1.2f)
        .sound(kThrow)
        .attackOn()
        .wait(0.3f)
        .move({dir * 350, 0}, 0.3f)
        .turn(-45, 0.1f)
        .turn(90, 0.1f)
        .move({-dir * 350, 0}, 0.2f)
        .turn(-45, 0.1f)
        .ap(0)
        .attackOff()
        .run();
}

}  // namespace bb
