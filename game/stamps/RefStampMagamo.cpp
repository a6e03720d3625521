#include "game/stamps/RefStampMagamo.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Projectile.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kLeek = "ef_negi.png";
constexpr const char* kLeekSound = "se_sonorail_battle_gun03.mp3";
// The dive's point: the duck's own attack, plus 5, plus 0 to 4 by luck.
constexpr int kDiveBase = 5;
constexpr int kDiveLuck = 5;

}  // namespace

// Dip, fly up, then dive at where the opponent stands at home and fly back.
void RefStampMagamoAttack::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.3f)
        .move({0, -50}, 0.2f)
        .move({0, 300}, 0.5f)
        .wait(0.2f)
        .act([](SC_Main*, GO_Chara* actor) {
            const RefChara* chara = actor->getRefChara();
            const int atk = chara ? chara->getAtk()->getValue() : 0;
            actor->setAttackPoint(drawRandom(kDiveLuck) + atk + kDiveBase);
        })
        .attackOn()
        .moveTo(skill.opponentHome(), 0.3f)
        .ap(0)
        .moveHome(0.5f)
        .attackOff()
        .run();
}

// Pulls out a leek, which grows, spins, draws back and flies 600 at the opponent.
void RefStampMagamoNegiMissile::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.5f)
        .say("ここにネギがあるカモ")
        .wait(0.2f)
        .act([this, dir](SC_Main* main, GO_Chara* actor) {
            Projectile(main, actor, this)
                .image(kLeek)
                .scale(0)
                .hitBox(200, 100)
                .ap(5, 5.0f, 1.1f)
                .stampId()
                .actions(Motion()
                             .scaleTo(1, 0.3f)
                             .turn(360, 0.3f)
                             .move({-dir * 100, 0}, 0.2f)
                             .wait(0.2f)
                             .sound(kLeekSound)
                             .move({dir * 600, 0}, 0.3f))
                .launch();
        })
        .wait(1)
        .attackOff()
        .run();
}

}  // namespace bb
