#include "game/stamps/RefStampMatatabi.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kScent = "particle_magenta.plist";

}  // namespace

// Releases a scent that flies through the opponent; whoever it hits gets attack up or sleep.
void RefStampMatatabiAttack::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.5f)
        .say("猫以外もいける！")
        .act([this](SC_Main* main, GO_Chara* actor) {
            // An odd draw cheers up whoever it reaches, an even one sends it to sleep.
            const BuffType type = drawRandom(2) == 1 ? BUFF_ATK_UP : BUFF_SLEEP;
            blast(main, actor, kScent, calcAttackPoint(5, 3.0f, actor, 1.0f), 0.1f,
                  makeBuff(1.0f, 5, type).get());
        })
        .turn(360, 0.3f)
        .wait(1)
        .attackOff()
        .run();
}

}  // namespace bb
