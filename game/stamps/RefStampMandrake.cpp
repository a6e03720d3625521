#include "game/stamps/RefStampMandrake.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Projectile.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kScreamSound = "se_sonorail_explosion05.mp3";
constexpr int kScreamRings = 3;

// Three rings spreading from the actor one after another. They only show the scream: without a
// hit box they hit nothing.
void screamRings(SC_Main* main, GO_Chara* actor) {
    for (int i = 0; i < kScreamRings; ++i) {
        Projectile(main, actor, nullptr)
            .picture(filledCircle(300, Color4F(1, 0, 0, 0.3f)))
            .scale(0)
            .actions(Motion().wait(static_cast<float>(i) * 0.1f).scaleTo(5, 0.3f).sound(kScreamSound))
            .launch();
    }
}

}  // namespace

// Pulls itself out of the ground in three heaves, springs up and screams. The scream hurts the
// opponent wherever it is.
void RefStampMandrakeScream::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0)
        .say("よいしょっ")
        .jump({0, 0}, 25, 1, 0.3f)
        .wait(0.5f)
        .say("よいしょっ")
        .jump({0, 0}, 50, 1, 0.3f)
        .wait(0.5f)
        .say("あとひと息っ")
        .jump({0, 0}, 75, 1, 0.3f)
        .wait(1)
        .say("マあああああ\nあああああ\nああああ！！！！")
        .wait(0.2f)
        .move({0, 500}, 0.3f)
        .wait(0.1f)
        .act([this](SC_Main* main, GO_Chara* actor) {
            screamRings(main, actor);
            main->damageToChara(main->getDestGo(actor), actor, calcAttackPoint(20, 1.0f, actor, 1.3f), true,
                                true);
        })
        .wait(1)
        .attackOff()
        .run();
}

}  // namespace bb
