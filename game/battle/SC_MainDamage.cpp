/*
 * Turns an attack's amount into lost hit points, heals fighters, floats the resulting numbers over
 * them, and answers which side an actor is on. damageToChara scales the amount by buffs, defence
 * and random draws, applies it, shows it and counts it in the battle's stats; an absorbing
 * attacker gets part of it back through cureToChara. Both end in showDamage, where the sign of the
 * amount tells a hit from a heal.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/action/Actions.h"
#include "engine/scene/Label.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "game/battle/BattleTexts.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/battle/StampLineView.h"
#include "game/core/Motion.h"

namespace bb {
namespace {

constexpr float kMaxDamage = 9999.0f;
constexpr float kTargetSummonGain = 7.0f;
constexpr float kAttackerSummonGain = 4.0f;
constexpr int kReactionChance = 30;

}  // namespace

void SC_Main::damageToChara(GO_Chara* target, GO_Chara* attacker, int amount, bool knock) {
    damageToChara(target, attacker, amount, knock, true);
}

void SC_Main::damageToChara(GO_Chara* target, GO_Chara* attacker, int amount, bool knock, bool defence) {
    RefChara* victim = target ? target->getRefChara() : nullptr;
    if (!victim) return;
    RefChara* hitter = attacker ? attacker->getRefChara() : nullptr;
    int p = amount;

    if (hitter) {
        if (hitter->isBuff(BUFF_ATK_UP)) p = static_cast<int>(double(p) * 1.5);
        if (hitter->isBuff(BUFF_ATK_DOWN)) p = static_cast<int>(double(p) * 0.5);
    }
    if (defence) {
        int d = victim->getDef()->getValue();
        if (victim->isBuff(BUFF_DEF_UP)) d = static_cast<int>(double(d) * 1.5);
        // Defence can bring p down to 0 but not below. The bonus comes afterwards, so a fully
        // blocked hit on a victim with 300 max HP still starts from 4.
        p = static_cast<int>(std::clamp(float(p - d), 0.0f, kMaxDamage));
    }
    const int bonus = static_cast<int>(float(victim->getHp()->getMax() + 100) / 100.0f);
    // n is at least 1 for every amount the game passes; a negative amount without defence
    // would make it 0 or less, so it is held at 1 rather than dividing by it.
    const int n = std::max(1, static_cast<int>(double(p + bonus) / 10.0 + 1.0));
    UniformSource& uniform = Services::uniform();
    const uint32_t r1 = uniform.next();
    // With p 80 and bonus 4, n is 9, so this gives 84 to 92; a critical makes 92 into 138, and the
    // last draw adds 0 to 2.
    int dmg = p + bonus + static_cast<int>(r1 % uint32_t(n));
    const uint32_t r2 = uniform.next();
    const bool critical = r2 % 10 == 0;
    if (critical) dmg = static_cast<int>(double(dmg) * 1.5);
    const uint32_t r3 = uniform.next();
    dmg += static_cast<int>(r3 % 3);

    // A shield takes precedence over the knock: the victim's stamp is not cancelled and no
    // reaction line is asked for.
    if (victim->isBuff(BUFF_SHIELD)) {
        dmg = static_cast<int>(double(dmg) * 0.5);
        knock = false;
    } else if (knock) {
        if (victim->isPlayingStamp() && stampLineView_) {
            stampLineView_->setStampResult(target->getStampIndex(), STAMP_RESULT_CANCEL);
        }
        // The threshold is a tenth of max HP in whole numbers: with 300, 29 is a plain hit and 30
        // a big one.
        const ReactionType reaction =
            dmg < victim->getHp()->getMax() / 10 ? REACTION_DAMAGE : REACTION_BIG_DAMAGE;
        reActionMsg(reaction, target, kReactionChance);
    }

    target->effectDamage(knock);
    target->addPower(-dmg);
    showDamage(target, -dmg, critical);
    if (attacker && attacker->getAbsorb()) cureToChara(attacker, dmg / 2 + 1);
    victim->getSummonPower()->update(kTargetSummonGain);
    if (hitter) hitter->getSummonPower()->update(kAttackerSummonGain);

    // Compared by object, so a hit on any other fighter, such as a summoned ally, counts in
    // neither total.
    if (target == playerGo_.get()) stats_.damageTaken += dmg;
    if (target == enemyGo_.get()) stats_.damageDealt += dmg;
}

void SC_Main::cureToChara(GO_Chara* actor, int amount) {
    if (!actor || !actor->getRefChara()) return;
    // A summoned ally's heal goes to whoever called it.
    if (RefChara* owner = actor->getRefChara()->getSummonOwnerChara()) actor = getGoFromChara(owner);
    // getGoFromChara falls back to the enemy's object, which gameStart can leave null.
    if (!actor) return;
    actor->addPower(amount);
    showDamage(actor, amount);
}

RefPtr<Label> battletexts::createDamage(int amount, bool critical) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", std::abs(amount));
    auto label = Label::createWithSystemFont(text, "HiraKakuProN-W6", critical ? 150 : 90);
    // The text has no sign, so colour carries it; a hit reduced to 0 still shows red.
    label->setTextColor(amount <= 0 ? Color4B(255, 0, 0, 255) : Color4B(0, 200, 0, 255));
    label->enableOutline(Color4B(255, 255, 255, 255), 8);
    label->enableShadow(Color4B(0, 0, 0, 255), Size(2, -2), 0);
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

void SC_Main::showDamage(GO_Chara* actor, int amount) { showDamage(actor, amount, false); }

void SC_Main::showDamage(GO_Chara* actor, int amount, bool critical) {
    if (!actor) return;
    auto label = battletexts::createDamage(amount, critical);
    label->setPosition(0, 150);
    actor->addChild(label);
    Motion().wait(0).move({0, 200}, 0.2f).move({0, -200}, 0.2f).wait(0.4f).removeSelf().runOn(label.get());
}

bool SC_Main::isHitGameObject(GameObject* a, GameObject* b) const {
    if (!a || !b) return false;
    const Vec2 pa = a->getPosition();
    const Vec2 pb = b->getPosition();
    // Only b's hit size counts, so swapping the arguments can change the answer.
    return std::fabs(pa.x - pb.x) < float(b->getHitWidth()) &&
           std::fabs(pa.y - pb.y) < float(b->getHitHeight());
}

// True for the player's side, not just the player's own object; null counts as the enemy's side in
// getDestGo and getCharaDirection.
bool SC_Main::isPlayer(GO_Chara* go) const {
    return go && (go == playerGo_.get() || go->getName() == kNakamaPlayer);
}

GO_Chara* SC_Main::getDestGo(GO_Chara* go) const { return isPlayer(go) ? enemyGo_.get() : playerGo_.get(); }

int SC_Main::getCharaDirection(GO_Chara* go) const { return isPlayer(go) ? 1 : -1; }

GO_Chara* SC_Main::getGoFromChara(RefChara* chara) const {
    return chara && chara == refPlayerChara_.get() ? playerGo_.get() : enemyGo_.get();
}

}  // namespace bb
