#include "game/stamps/RefStampMarigold.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Skill.h"

namespace bb {

// Blast from a little behind; one time in two it lowers the defence of what it hits.
void RefStampMarigoldBrust::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.5f)
        .act([this](SC_Main* main, GO_Chara* actor) {
            const RefPtr<RefBuff> down = drawRandom(2) == 0 ? makeBuff(1.0f, 10, BUFF_DEF_DOWN) : nullptr;
            blast(main, actor, "particle_marigold.plist", calcAttackPoint(12, 5.0f, actor, 1.1f), 0.2f,
                  down.get(), {-30, 0});
        })
        .spriteTurn(360, 0.3f)
        .wait(1)
        .cleanup()
        .attackOff()
        .run();
}

}  // namespace bb
