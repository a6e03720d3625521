#include "game/stamps/RefStampMatagi.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Projectile.h"
#include "game/stamps/Skill.h"

namespace bb {

// Old rifle: a shot at where the opponent stands when it is fired, and a recoil (not mirrored).
void RefStampMatagiMurataGun::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this)
        .wait(0.3f)
        .act([this](SC_Main* main, GO_Chara* actor) {
            attachParticle(actor, {.file = "particle_matagigun.plist", .at = {-50, 150}});
            const GO_Chara* opponent = main->getDestGo(actor);
            const Vec2 aim = opponent ? opponent->getPosition() : actor->getPosition();
            Projectile(main, actor, this)
                .hitBox(200, 50)
                .ap(9, 3.0f, 1.0f)
                .actions(Motion().moveTo(aim, 0.5f).sound("se_sonorail_battle02.mp3"))
                .launch();
        })
        .move({50, 0}, 0.1f)
        .wait(1)
        .cleanup()
        .attackOff()
        .run();
}

}  // namespace bb
