#include "game/stamps/RefStampMamushi.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/core/SoundUtil.h"
#include "game/stamps/Projectile.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kSeedSound = "se_sonorail_battle_gun04.mp3";
constexpr int kSeeds = 5;
// The bite poisons on draws 0 to 7 of 10.
constexpr int kBiteDraws = 10;
constexpr int kLastPoisoningDraw = 7;

}  // namespace

// A coil back, then a biting leap onto the opponent; eight times in ten the fangs carry poison.
// The attack point stays set.
void RefStampMamushiPoison::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.5f)
        .move({-dir * 50, 0}, 0.3f)
        .apCalc(7, 1.0f, 1.2f)
        .act([](SC_Main*, GO_Chara* actor) {
            if (drawRandom(kBiteDraws) <= kLastPoisoningDraw)
                actor->setBuff(makeBuff(5.0f, 5, BUFF_POISON).get());
        })
        .attackOn()
        .jumpTo(skill.opponentPosition(), 100, 1, 0.5f)
        .wait(0.1f)
        .moveHome(0.1f)
        .attackOff()
        .run();
}

// Five quick hops on the spot, five seeds fanned from low to high, and a spin.
void RefStampMamushigusaSeed::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.5f)
        .jumpTo(skill.position(), 100, 5, 0.5f)
        .act([this, dir](SC_Main* main, GO_Chara* actor) {
            SoundUtil::getInstance()->playSE(kSeedSound);
            for (int i = 0; i < kSeeds; ++i) {
                const auto fi = static_cast<float>(i);
                Projectile(main, actor, this)
                    .picture(filledCircle(25, Color4F(1, 0, 0, 1)))
                    .hitBox(50, 50)
                    .ap(14, 1.0f, 1.3f)
                    .stampId()
                    .actions(Motion().wait(fi * 0.1f).move({dir * 1000, fi * 100 - 200}, 0.5f))
                    .launch();
            }
        })
        .turn(dir * 1080, 0.5f)
        .attackOff()
        .run();
}

}  // namespace bb
