#include "game/stamps/RefStampLion.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kRocketSound = "se_sonorail_battle_gun04.mp3";
constexpr const char* kSpray = "particle_marigold.plist";
constexpr const char* kCure = "particle_girl_cure.plist";

}  // namespace

// Retches on the spot, then sprays ten pellets down and forward.
void RefStampLionBeam::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.3f)
        .say("おぅっぷ")
        .then(shiver(skill))
        .say("オェええええええ")
        .act([this](SC_Main* main, GO_Chara* actor) {
            fanSpray(
                main, actor, this, [] { return skillParticle(kSpray); },
                calcAttackPoint(3, 1.0f, actor, 1.1f));
        })
        .attackOn()
        .wait(2)
        .attackOff()
        .run();
}

// Turns sideways, backs off and rockets 1000 across the field, then flies back in.
void RefStampLionRocket::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.3f)
        .spriteTurnTo(dir * 90, 0.1f)
        .say("もう一軒\n行きましょ")
        .wait(0.2f)
        .move({-dir * 200, 0}, 0.3f)
        .wait(0.2f)
        .apCalc(10, 1.0f, 1.1f)
        .sound(kRocketSound)
        .attackOn()
        .move({dir * 1000, 0}, 0.8f)
        .attackOff()
        .move({-dir * 800, 0}, 0.1f)
        .spriteTurnTo(0, 0.3f)
        .run();
}

// The cure sparkle shows at once; the fixed heal of 10 comes 1.5 s later.
void RefStampLionCure::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    attachParticle(actor, {.file = kCure});
    Skill(main, actor, this).wait(1.5f).heal(10).run();
}

// The lion's sea rises behind the line view, once at the start of the battle.
void RefStampLionSea::playAutoStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this).wait(0.3f).changeBg("lion").run();
}

}  // namespace bb
