/*
 * Plays one skill as a step list on a Skill, where the cure and the blast are callbacks that look
 * at the actor only when their step comes.
 */
#include "game/stamps/RefStampMalachitegreen.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/data/RefChara.h"
#include "game/stamps/Skill.h"

namespace bb {

// Disinfection: ends the poison on itself (or on its summoner), then a blast.
void RefStampMalachitegreenBrust::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.3f)
        .say("消毒だぁー！")
        .wait(0.2f)
        .cureEffect()
        .act([](SC_Main*, GO_Chara* actor) {
            RefChara* chara = actor->getRefChara();
            // A summoned actor cures its owner instead of itself, and only one owner link is
            // followed.
            if (chara && chara->getSummonOwnerChara()) chara = chara->getSummonOwnerChara();
            if (chara) chara->removeBuffType(BUFF_POISON);
        })
        .act([this](SC_Main* main, GO_Chara* actor) {
            // Worked out inside the step, so the attack point is computed after the cure.
            blast(main, actor, "particle_malachitegreen.plist", calcAttackPoint(10, 5.0f, actor, 1.1f), 0.1f);
        })
        .spriteTurn(360, 0.3f)
        .wait(1)
        .attackOff()
        .run();
}

}  // namespace bb
