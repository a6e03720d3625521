/*
 * Runs the shared rules of a fighter: which stamp it plays, how its gauges, buffs and allies
 * change, and how it is reset for a battle. The command stamp list feeds think, while
 * isPlayingStamp blocks a new pick until the running stamp ends. Setters for statuses and timers
 * go through replaceUnlessEmpty, which is why other methods use them without a null check. An ally
 * is itself a RefChara, so fullCare walks down the whole ally tree, which must hold no cycle.
 */
#include "game/data/RefChara.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"

namespace bb {

namespace {

// Summon cost per summon level; other levels keep whatever cost the character has.
float summonCostFor(SummonType type) {
    switch (type) {
        case SUMMON_LV1: return 30.0f;
        case SUMMON_LV2: return 60.0f;
        case SUMMON_LV3: return 90.0f;
    }
    // Reached only by a value outside the three levels; -1 tells setupSummonType to leave the
    // timer alone.
    return -1.0f;
}

// Replace at index, or append past the end; a negative index is refused.
template <class T>
void replaceOrAppend(std::vector<RefPtr<T>>& list, RefPtr<T> item, int index, const char* what) {
    if (!item || index < 0) {
        logWarn("%s: refused %s at index %d", what, item ? "an entry" : "an empty entry", index);
        return;
    }
    if (static_cast<size_t>(index) < list.size()) {
        list[static_cast<size_t>(index)] = std::move(item);
    } else {
        // An index far past the end leaves no gap: with 3 entries, index 7 puts the item at
        // position 3.
        list.push_back(std::move(item));
    }
}

// The statuses and timers are read by every rule without a check; an empty one would be a
// crash waiting to happen, so the old value stays.
template <class Slot>
void replaceUnlessEmpty(Slot& slot, Slot value, const std::string& charaId, const char* what) {
    if (!value) {
        logWarn("RefChara %s: refused an empty %s", charaId.c_str(), what);
        return;
    }
    slot = std::move(value);
}

}  // namespace

RefChara::~RefChara() = default;

bool RefChara::init() { return true; }

void RefChara::replaceStatus(RefPtr<RefStatus>& slot, RefPtr<RefStatus> status) {
    replaceUnlessEmpty(slot, std::move(status), charaId_, "status");
}

void RefChara::setTimerSummons(std::unique_ptr<GameTimer> timer) {
    replaceUnlessEmpty(timerSummons_, std::move(timer), charaId_, "summon cost timer");
}

void RefChara::setSummonPower(std::unique_ptr<GameTimer> timer) {
    replaceUnlessEmpty(summonPower_, std::move(timer), charaId_, "summon gauge");
}

RefPtr<RefStamp> RefChara::think(SC_Main*, GO_Chara*, float) {
    // The empty test must come before the draw, since a remainder by a size of 0 is undefined.
    if (isPlayingStamp() || cmdStampList_.empty()) return {};
    // One draw per frame picks one stamp; if it is not charged yet the frame passes.
    const auto r = static_cast<uint64_t>(Services::rand48().next());
    // The unsigned value keeps the remainder inside the list: with 3 stamps, a draw of 7 gives 7 %
    // 3 = 1, the second stamp.
    const RefPtr<RefStamp>& stamp = cmdStampList_[r % cmdStampList_.size()];
    return stamp->getTimer()->isFull() ? stamp : RefPtr<RefStamp>();
}

RefPtr<RefStamp> RefChara::thinkWithNakama(SC_Main*, GO_Chara*, float) {
    return cmdStampList_.empty() ? RefPtr<RefStamp>() : cmdStampList_.front();
}

bool RefChara::isSummon(SC_Main*, GO_Chara*) { return timerSummons_->isFull(); }

std::string RefChara::reActionMsg(ReactionType) { return {}; }

void RefChara::addCmdStamp(RefPtr<RefStamp> stamp) {
    if (stamp) cmdStampList_.push_back(std::move(stamp));
}

void RefChara::addAutoStamp(RefPtr<RefStamp> stamp) {
    if (stamp) autoStampList_.push_back(std::move(stamp));
}

void RefChara::changeStampList(RefPtr<RefStamp> stamp, int index) {
    replaceOrAppend(cmdStampList_, std::move(stamp), index, "changeStampList");
}

void RefChara::changeCharaList(RefPtr<RefChara> chara, int index) {
    replaceOrAppend(nakamaCharaList_, std::move(chara), index, "changeCharaList");
}

void RefChara::removeCharaList(const RefChara* chara) {
    if (!chara) return;
    // Copied before erasing, because the list may hold the last reference to chara itself.
    const std::string id = chara->getCharaId();
    std::erase_if(nakamaCharaList_, [&](const RefPtr<RefChara>& ally) { return ally->getCharaId() == id; });
}

RefPtr<RefStamp> RefChara::getStampById(const std::string& id) const {
    const auto it = std::find_if(cmdStampList_.begin(), cmdStampList_.end(),
                                 [&](const RefPtr<RefStamp>& stamp) { return stamp->getStampId() == id; });
    return it == cmdStampList_.end() ? RefPtr<RefStamp>() : *it;
}

bool RefChara::isPlayingStamp() const {
    return std::any_of(cmdStampList_.begin(), cmdStampList_.end(),
                       [](const RefPtr<RefStamp>& stamp) { return stamp->getPlaying(); });
}

// Touches neither statusState_ nor nakamaState_; a caller that needs those reset does it
// separately.
void RefChara::fullCare() {
    for (RefStatus* status : {getHp(), getAtk(), getDef(), getSpd(), getMa()})
        status->setValue(status->getMax());
    buffList_.clear();
    summonPower_->setTime(0.0f);
    // Auto stamps keep their charge: they run on their own path.
    for (const auto& stamp : cmdStampList_) {
        stamp->setState(STAMP_READY);
        stamp->getTimer()->setTime(0.0f);
        stamp->setPlaying(false);
    }
    for (const auto& ally : nakamaCharaList_) {
        ally->fullCare();
        // The ally's fullCare does not touch its own summon cost timer, so the caller empties it
        // here.
        ally->getTimerSummons()->setTime(0.0f);
    }
}

void RefChara::setupSummonType(SummonType type) {
    setSummonType(type);
    const float cost = summonCostFor(type);
    // This destroys the old timer, so a pointer taken earlier from getTimerSummons goes stale.
    if (cost > 0.0f) setTimerSummons(std::make_unique<GameTimer>(cost));
}

bool RefChara::addBuff(RefPtr<RefBuff> buff) {
    if (!buff || isBuff(buff->getBuffType())) return false;
    buffList_.push_back(std::move(buff));
    return true;
}

void RefChara::removeBuff(const RefBuff* buff) {
    // Compares addresses, so another buff of the same type stays.
    std::erase_if(buffList_, [&](const RefPtr<RefBuff>& held) { return held.get() == buff; });
}

void RefChara::removeBuffType(BuffType type) {
    for (const auto& buff : buffList_) {
        // The buff stays in the list for now, so isBuff remains true and addBuff refuses the type
        // until it is gone.
        if (buff->getBuffType() == type) buff->setCnt(0);
    }
}

bool RefChara::isBuff(BuffType type) const {
    return std::any_of(buffList_.begin(), buffList_.end(),
                       [&](const RefPtr<RefBuff>& buff) { return buff->getBuffType() == type; });
}

}  // namespace bb
