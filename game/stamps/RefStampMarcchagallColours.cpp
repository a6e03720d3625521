// The marcchagall's three colours: magenta, malachite green and marigold.
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/data/RefChara.h"
#include "game/stamps/RefStampMarcchagall.h"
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

// Disinfection: ends the poison on itself (or on its summoner), then a blast.
void RefStampMalachitegreenBrust::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.3f)
        .say("消毒だぁー！")
        .wait(0.2f)
        .cureEffect()
        .act([](SC_Main*, GO_Chara* actor) {
            RefChara* chara = actor->getRefChara();
            if (chara && chara->getSummonOwnerChara()) chara = chara->getSummonOwnerChara();
            if (chara) chara->removeBuffType(BUFF_POISON);
        })
        .act([this](SC_Main* main, GO_Chara* actor) {
            blast(main, actor, "particle_malachitegreen.plist", calcAttackPoint(10, 5.0f, actor, 1.1f), 0.1f);
        })
        .spriteTurn(360, 0.3f)
        .wait(1)
        .attackOff()
        .run();
}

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
