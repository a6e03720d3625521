#include "game/stamps/RefStampMagicMashroom.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kSpores = "particle_texture_poison.plist";
constexpr const char* kSporeSound = "se_sonorail_element_water08.mp3";
constexpr float kTrapTime = 5;

}  // namespace

// Up, flip upside down, land, then a 500 charge that turns round at the far end and comes back.
void RefStampMagicMashroomAttack::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0)
        .move({0, 100}, 0.3f)
        .spriteTurnTo(180, 0.3f)
        .move({0, -100}, 0.3f)
        .wait(0.3f)
        .apCalc(7, 1.2f, 1.1f)
        .attackOn()
        .move({dir * 500, 0}, 0.3f)
        .scaleBy(-1, 1, 0.2f)
        .move({-dir * 500, 0}, 0.3f)
        .ap(0)
        .spriteTurnTo(0, 0.3f)
        .attackOff()
        .run();
}

// Wobbles, puffs spores and waits: whoever attacks it meanwhile and touches it falls asleep. The
// mushroom itself never attacks.
void RefStampMagicMashroomDream::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.3f)
        .say("とりっぷ\nしようよ！")
        .scaleBy(0.5f, 1, 0.2f)
        .scaleBy(2, 1, 0.2f)
        .scaleBy(0.5f, 1, 0.2f)
        .scaleBy(2, 1, 0.2f)
        .particle({.file = kSpores, .tag = GO_Chara::kEffectTag})
        .sound(kSporeSound)
        .carry(makeBuff(1.0f, 5, BUFF_SLEEP))
        .wait(kTrapTime)
        .cleanup()
        .attackOff()
        .run();
}

}  // namespace bb
