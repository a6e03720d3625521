#include "game/stamps/RefStampMaskingTape.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Projectile.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kThrow = "se_sonorail_battle02.mp3";
constexpr Color4F kTapeYellow{1, 1, 0, 1};

}  // namespace

// Thrown tape: no damage, but it seals a stamp of whatever it touches.
void RefStampMaskingTapeBind::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.5f)
        .spriteTurn(90, 0.3f)
        .say("マスキングゥ！！")
        .act([this, dir](SC_Main* main, GO_Chara* actor) {
            Projectile(main, actor, this)
                .picture(filledRect({200, 50}, kTapeYellow))
                .attack(0)
                .hitBox(200, 50)
                .buff(makeBuff(1.0f, 5, BUFF_SEAL).get())
                .actions(Motion().move({dir * 1000, 0}, 0.5f).sound(kThrow))
                .launch();
        })
        .spriteTurnTo(180, 0.1f)
        .wait(1)
        .cleanup()
        .attackOff()
        .run();
}

// Loop dash: spin up, then a rectangle of 700 by 1000 through the opponent and round back home.
void RefStampMaskingTapeRolling::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.7f)
        .say("ぎゅぃいいいいん")
        .spriteTurn(1080, 1.0f)
        .apCalc(10, 10.0f, 1.2f)
        .attackOn()
        .hop()
        .move({dir * 700, 0}, 0.3f)
        .move({0, 1000}, 0.3f)
        .move({-dir * 700, 0}, 0.3f)
        .move({0, -1000}, 0.3f)
        .ap(0)
        .attackOff()
        .run();
}

}  // namespace bb
