#include "game/stamps/RefStampMagenta.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Skill.h"

namespace bb {

// Blast; one time in two (an even draw) the magenta drinks from what it deals until its reset.
void RefStampMagentaBrust::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.5f)
        .act([this](SC_Main* main, GO_Chara* actor) {
            blast(main, actor, "particle_magenta.plist", calcAttackPoint(10, 5.0f, actor, 1.0f), 0.1f);
            if (drawRandom(2) == 0) actor->setAbsorb(true);
        })
        .spriteTurn(360, 0.3f)
        .wait(1)
        .cleanup()
        .attackOff()
        .run();
}

}  // namespace bb
