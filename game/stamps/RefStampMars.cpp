/*
 * Builds two fire attacks, each chained as a list of steps that starts when run() hands it to the
 * actor. The meteor hits through a separate projectile with its own hit box and attack point,
 * while the dash makes the actor itself the weapon between attackOn and attackOff. Both multiply
 * their sideways distances by dir, so one list serves either side.
 */
#include "game/stamps/RefStampMars.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Projectile.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kThrow = "se_sonorail_battle02.mp3";
constexpr const char* kExplosion = "se_sonorail_explosion06.mp3";
constexpr const char* kMarsFire = "particle_mars.plist";

}  // namespace

// A bob, then a meteor that rises, swells and falls diagonally onto the opponent's side.
void RefStampMarsMeteo::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.5f)
        .move({0, 100}, 0.2f)
        .move({0, -100}, 0.2f)
        .act([this, dir](SC_Main* main, GO_Chara* actor) {
            // This step plays after playCmdStamp has returned, so dir is captured by value; the
            // stamp pointer stays valid because act() keeps a reference to it. The motion lasts 1
            // + 0.5 + 0.2 + 0.5 = 2.2 seconds and, rising 400 then dropping 800, ends 400 below
            // its start.
            Projectile(main, actor, this)
                .sound(kExplosion)
                .particle(kMarsFire)
                .scale(0.1f)
                .hitBox(150, 150)
                .ap(10, 5.0f, 1.0f)
                .actions(Motion()
                             .move({0, 400}, 1.0f)
                             .scaleTo(1.0f, 0.5f)
                             .wait(0.2f)
                             .move({dir * 800, -800}, 0.5f)
                             .sound(kThrow))
                .launch();
        })
        .wait(1)
        .cleanup()
        .attackOff()
        .run();
}

// Flames on its back and attack up on itself, then a leaning dash of 500 and back.
void RefStampMarsFireAttack::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    // The flames shrink away after 0.5 + 2.5 + 0.3 = 3.3 seconds. apCalc computes when its step is
    // reached, here after buffSelf.
    skill.wait(0.5f)
        .move({0, 100}, 0.2f)
        .move({0, -100}, 0.2f)
        .sound(kExplosion)
        .particle({.file = kMarsFire,
                   .at = {185, 160},
                   .on = SkillPart::Back,
                   .motion = Motion().scaleTo(2, 0.5f).wait(2.5f).scaleTo(0, 0.3f).removeSelf()})
        .wait(0.3f)
        .buffSelf(1.0f, 5, BUFF_ATK_UP)
        .wait(1)
        .apCalc(10, 1.0f, 1.2f)
        .attackOn()
        .turnTo(dir * 45, 0.3f)
        .move({-dir * 50, 0}, 0.1f)
        .wait(0.2f)
        .move({dir * 500, 0}, 0.3f)
        .turnTo(dir * -45, 0.1f)
        .move({-dir * 500, 0}, 0.1f)
        .cleanup()
        .attackOff()
        .run();
}

}  // namespace bb
