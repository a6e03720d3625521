// Allies: the summon gauges of both fighters, the summon button, an ally's entrance, the
// knock-outs that end its action early, and its exit.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/GameObject.h"
#include "game/battle/SC_Main.h"
#include "game/core/GameManager.h"
#include "game/core/Motion.h"
#include "game/data/StampFactory.h"

namespace bb {
namespace {

// The summon button's tag: lit or an ally of the bear on the field, or free to light again.
constexpr int kButtonInUse = 1;
constexpr int kButtonFree = 0;
constexpr float kButtonLitScale = 0.6f;
constexpr float kButtonGrowTime = 0.3f;
constexpr float kButtonShrinkTime = 0.2f;
constexpr float kButtonBlinkTime = 0.5f;

constexpr float kBarWidth = 620;
constexpr float kBarHeight = 20;
constexpr int kLevelTag = 1;

constexpr int kNakamaHitBox = 150;
constexpr float kEntranceDelay = 0.1f;
constexpr float kOffScreen = 300;
constexpr float kWalkIn = 400;
constexpr float kWalkInTime = 0.3f;
constexpr int kMaxSummonBonus = 30;
constexpr Color4B kRed{255, 0, 0, 255};

// The press calls the most expensive level the gauge has passed: 90, then 60, then 30.
struct SummonTier {
    int cost;
    int above;
};
constexpr SummonTier kSummonTiers[] = {{90, 89}, {60, 59}, {30, 29}};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Only allies that have a stamp to play can be called: one without would stay on the field
// with nothing to do and never leave.
bool canAct(RefChara& ally) { return !ally.getCmdStampList().empty(); }

RefChara* pickAtRandom(const std::vector<RefChara*>& candidates) {
    if (candidates.empty()) return nullptr;
    return candidates[Services::uniform().next() % candidates.size()];
}

// The summon line holds one %s for the ally's name; it is filled as text, never as a format.
std::string summonLine(const std::string& line, const std::string& allyName) {
    if (line.empty()) return line;
    std::string out = line;
    const auto at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, allyName);
    return out;
}

void stopFirstStamp(RefChara& chara) {
    auto& stamps = chara.getCmdStampList();
    if (!stamps.empty()) stamps.front()->setPlaying(false);
}

}  // namespace

// --- the bear's gauge and button ------------------------------------------------------------

void SC_Main::chargePlayerSummon(float dt) {
    RefChara* bear = getRefPlayerChara();
    if (!bear) return;
    GameTimer* gauge = bear->getSummonPower();
    gauge->update(dt);
    if (Button* button = getBtnNakama1()) {
        for (const auto& ally : bear->getNakamaCharaList()) {
            if (!(ally->getTimerSummons()->getLimitTimer() < gauge->getTime()) ||
                button->getTag() == kButtonInUse) {
                continue;
            }
            button->setTag(kButtonInUse);
            button->setOpacity(255);
            button->runAction(ScaleTo::create(kButtonGrowTime, kButtonLitScale));
            Motion().fadeIn(kButtonBlinkTime).fadeOut(kButtonBlinkTime).runForeverOn(button);
        }
    }
    updateSummonPower();
}

void SC_Main::updateSummonPower() {
    RefChara* bear = getRefPlayerChara();
    Sprite* gauge = getSpSummonPowerBg();
    if (!bear || !gauge) return;
    const GameTimer* power = bear->getSummonPower();
    const float time = power->getTime();
    const float seg = power->getLimitTimer() / 3.0f;
    // A gauge without a length counts as full rather than dividing by zero.
    const float fill[3] = {
        seg > 0 ? clamp01(time / seg) : 1.0f,
        seg > 0 ? clamp01((time - seg) / seg) : 1.0f,
        seg > 0 ? clamp01((time - 2 * seg) / seg) : 1.0f,
    };
    for (int k = 0; k < 3; ++k) {
        if (auto* bar = gauge->getChildByTag<Sprite>(k + 1))
            bar->setTextureRect(Rect(0, 0, fill[k] * kBarWidth, kBarHeight));
    }
    int level = 3;
    for (int k = 0; k < 3; ++k) {
        if (fill[k] < 1.0f) {
            level = k;
            break;
        }
    }
    Sprite* panel = getSpStampMenu();
    if (auto* text = panel ? panel->getChildByTag<Label>(kLevelTag) : nullptr) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "LV%d", level);
        text->setString(buffer);
    }
}

void SC_Main::pressNakamaButton() {
    Button* button = getBtnNakama1();
    if (button) {
        button->stopAllActions();
        button->runAction(ScaleTo::create(kButtonShrinkTime, 0.0f));
    }
    RefChara* bear = getRefPlayerChara();
    GO_Chara* actor = getPlayerGo();
    if (!bear || !actor || actor->isDead()) return;

    GameTimer* gauge = bear->getSummonPower();
    const int t = static_cast<int>(gauge->getTime());
    std::vector<RefChara*> candidates;
    for (const SummonTier& tier : kSummonTiers) {
        if (t <= tier.above) continue;
        for (const auto& ally : bear->getNakamaCharaList()) {
            if (static_cast<int>(ally->getTimerSummons()->getLimitTimer()) == tier.cost && canAct(*ally)) {
                candidates.push_back(ally.get());
            }
        }
        if (!candidates.empty()) break;
    }
    // Nothing to call: the gauge keeps its time and the button stays hidden with tag 1, so it
    // does not light again in this battle (only an ally's exit frees it).
    RefChara* pick = pickAtRandom(candidates);
    if (!pick) return;
    summonsNakama(actor, pick);
    gauge->setTime(0);
}

// --- the enemy's summon ------------------------------------------------------------------------

void SC_Main::chargeEnemySummon(float dt, GO_Chara* enemyNakama) {
    RefChara* enemy = getRefEnemyChara();
    GO_Chara* actor = getEnemyGo();
    if (!enemy || !actor) return;
    GameTimer* gauge = enemy->getSummonPower();
    gauge->update(dt);
    if (enemyNakama) return;
    std::vector<RefChara*> candidates;
    for (const auto& ally : enemy->getNakamaCharaList()) {
        if (ally->getTimerSummons()->getLimitTimer() < gauge->getTime() && canAct(*ally)) {
            candidates.push_back(ally.get());
        }
    }
    RefChara* pick = pickAtRandom(candidates);
    if (!pick) return;
    gauge->setTime(0);
    summonsNakama(actor, pick);
}

std::vector<std::pair<std::string, Color4B>> SC_Main::summonLines(RefChara& summoner) {
    std::vector<std::pair<std::string, Color4B>> out;
    const std::string line = summoner.reActionMsg(REACTION_SUMMON);
    if (line.empty()) return out;
    for (const auto& ally : summoner.getNakamaCharaList())
        out.emplace_back(tr(summonLine(line, ally->getName())), kRed);
    return out;
}

// --- an ally's entrance --------------------------------------------------------------------------

void SC_Main::summonsNakama(GO_Chara* summoner, RefChara* nakama) {
    if (!summoner || !summoner->getRefChara() || !nakama) return;
    const float dir = static_cast<float>(getCharaDirection(summoner));
    const WeakPtr<GO_Chara> opponent(getDestGo(summoner));
    const bool side = isPlayer(summoner);
    const std::string name = side ? kNakamaPlayer : kNakamaEnemy;
    nakama->getTimerSummons()->setTime(0);
    const std::string line =
        summonLine(summoner->getRefChara()->reActionMsg(REACTION_SUMMON), nakama->getName());

    const WeakPtr<GO_Chara> caller(summoner);
    const std::string allyId = nakama->getCharaId();
    const auto enter = [this, caller, opponent, side, name, dir, allyId] {
        GO_Chara* owner = caller.get();
        if (!owner) return;
        RefPtr<RefChara> chara = StampFactory::getInstance()->createChara(allyId);
        if (!chara) {
            logWarn("summonsNakama: no ally \"%s\" in the catalogue", allyId.c_str());
            // The bear's button would otherwise stay taken for the rest of the stage.
            if (side && getBtnNakama1()) getBtnNakama1()->setTag(kButtonFree);
            return;
        }
        RefPtr<GO_Chara> ally = createChara(chara.get(), side);
        chara->fullCare();
        ally->goNormalMove();

        ally->setDestChara(opponent.get());
        ally->setOwnChara(owner);
        ally->setHitWidth(kNakamaHitBox);
        ally->setHitHeight(kNakamaHitBox);
        chara->setNakamaState(NAKAMA_CREATED);
        ally->showHp(false);
        ally->setName(name);
        ally->setVisible(true);

        GameManager* gm = GameManager::getInstance();
        gm->addEnemySummonCnt(*chara, 1);
        chara->setSummonOwnerChara(owner->getRefChara());

        // Atk and def follow the caller's ma, plus one for every ten times this Ma was called.
        const int bonus = std::clamp(gm->getEnemySummonCnt(*chara) / 10, 0, kMaxSummonBonus);
        const int value = owner->getRefChara()->getMa()->getValue() + bonus;
        chara->setAtk(RefStatus::create(value));
        chara->setDef(RefStatus::create(value));

        layer(kLayerNakama)->addChild(ally);
        ally->setPositionX(ally->getPositionX() - dir * kOffScreen);

        const WeakPtr<GO_Chara> weakAlly(ally);
        Motion()
            .call([chara] { chara->setNakamaState(NAKAMA_ENTER); })
            .move({dir * kWalkIn, 0}, kWalkInTime)
            .call([this, weakAlly, chara] {
                GO_Chara* go = weakAlly.get();
                if (!go) return;
                if (RefPtr<RefStamp> stamp = chara->thinkWithNakama(this, go, 0)) {
                    stamp->playCmdStamp(this, go);
                    stamp->setPlaying(true);
                }
                // Without a stamp it has nothing to do: it counts as done and leaves at once.
                chara->setNakamaState(NAKAMA_ACTION);
            })
            .runOn(ally.get());
    };
    Motion()
        .wait(kEntranceDelay)
        .then(addStampViewMsgAction(line, summoner, kRed))
        .call(enter)
        .runOn(summoner);
}

GO_Chara* SC_Main::getNakamaGo(const std::string& name) const {
    Node* allies = layer(kLayerNakama);
    return allies ? dynamic_cast<GO_Chara*>(allies->getChildByName(name)) : nullptr;
}

// --- knock-outs and exit -------------------------------------------------------------------------

void SC_Main::isHitNakama(GO_Chara* nakama, GameObject* object) {
    if (!nakama || !object || !nakama->getRefChara()) return;
    RefChara& chara = *nakama->getRefChara();
    if (chara.getNakamaState() != NAKAMA_ACTION || nakama->getState() == GO_STATE_DAMAGE) return;
    // Only what is aimed at the ally's side; an ally loses no hp, only its action.
    if (nakama->getDestChara() == object->getDestChara()) return;
    if (!isHitGameObject(nakama, object)) return;
    stopFirstStamp(chara);
    nakama->setState(GO_STATE_DAMAGE);
}

void SC_Main::playerVsNakama(GO_Chara* fighter, GO_Chara* nakama) {
    if (!fighter || !nakama || !nakama->getRefChara()) return;
    if (!isHitGameObject(fighter, nakama)) return;
    const auto hitFighter = [&] {
        damageToChara(fighter, nakama, nakama->getAttackPoint(), true);
        addBuff(fighter, nullptr, nakama->getBuff());
    };
    if (fighter->getState() == GO_STATE_ATTACK) {
        if (nakama->getState() == GO_STATE_DAMAGE) return;
        hitFighter();
        stopFirstStamp(*nakama->getRefChara());
        nakama->setState(GO_STATE_DAMAGE);
    } else if (nakama->getState() == GO_STATE_ATTACK && fighter->getState() != GO_STATE_DAMAGE) {
        hitFighter();
    }
}

void SC_Main::isRemoveNakama(GO_Chara* nakama) {
    if (!nakama || !nakama->getRefChara()) return;
    RefChara& chara = *nakama->getRefChara();
    if (chara.getNakamaState() != NAKAMA_ACTION || chara.isPlayingStamp()) return;
    nakama->effectNakamaEnd();
    if (chara.getSummonOwnerChara() == getRefPlayerChara() && getBtnNakama1()) {
        getBtnNakama1()->setTag(kButtonFree);
    }
}

}  // namespace bb
