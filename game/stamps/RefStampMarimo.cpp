#include "game/stamps/RefStampMarimo.h"

#include <algorithm>

#include "game/battle/GO_Chara.h"
#include "game/data/RefChara.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kExplosion = "se_sonorail_explosion06.mp3";
constexpr int kGrowthAttack = 5;
constexpr int kStatusLimit = RefStatus::kLimit;
constexpr float kGrowthScale = 1.2f;

// The growth stays on the character record: it lasts the battle and adds up with each use.
void grow(RefChara* chara) {
    if (!chara) return;
    RefStatus* atk = chara->getAtk();
    atk->setMax(std::clamp(atk->getMax() + kGrowthAttack, 0, kStatusLimit));
    atk->setValue(std::clamp(atk->getValue() + kGrowthAttack, 0, kStatusLimit));
    chara->setBaseScale(chara->getBaseScale() * kGrowthScale);
}

}  // namespace

// Roll: up, spin down, then a spinning roll 400 to the left and back (the same on either side).
void RefStampMarimoAttack::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const auto roll = [&skill](float degrees, Vec2 by, float t) {
        return skill.sub().together(skill.sub().spriteTurn(degrees, t), skill.sub().move(by, t));
    };
    skill.move({0, 400}, 1.0f)
        .then(roll(-720, {0, -400}, 0.75f))
        .apCalc(10, 10.0f, 1.2f)
        .attackOn()
        .then(roll(-720, {-400, 0}, 0.5f))
        .attackOff()
        .then(roll(720, {400, 0}, 1.0f))
        .run();
}

// Photosynthesis: a long spin, then the heal.
void RefStampMarimoCure::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.5f)
        .say("葉緑体がうずくマリ")
        .together(skill.sub().spriteTurn(1440, 2.0f), skill.sub().move({0, 0}, 0.3f))
        .cureEffect()
        .healCalc(50, 1.0f, 1.5f)
        .run();
}

// Growth: it pulses, swells, and keeps more attack and a bigger body for the rest of the battle.
void RefStampMarimoGuard::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.5f)
        .say("まりまりまり・・・")
        .sound(kExplosion)
        .particle({.file = "particle_marimo.plist"})
        .scaleBy(1.2f, 0.3f)
        .scaleBy(0.8f, 0.3f)
        .scaleBy(1.2f, 0.2f)
        .scaleBy(0.8f, 0.2f)
        .scaleBy(1.2f, 0.2f)
        .scaleBy(0.8f, 0.2f)
        .sound(kExplosion)
        .scaleBy(1.3f, 0.3f)
        .act([](SC_Main*, GO_Chara* actor) { grow(actor->getRefChara()); })
        .say("攻撃力アップまり！")
        .run();
}

// Its own scenery behind the line view, once per battle.
void RefStampMarimoAkanco::playAutoStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this).wait(0.3f).changeBg("marimo").run();
}

}  // namespace bb
