#include "game/battle/BuffRules.h"

#include "engine/services/Random.h"

namespace bb {

namespace {

void setAllCmdStates(RefChara& chara, StampState state) {
    for (const auto& stamp : chara.getCmdStampList()) stamp->setState(state);
}

// The seal's index may outlive a change of the list; an index that no longer points at a
// stamp touches nothing.
RefStamp* cmdStampAt(RefChara& chara, int32_t index) {
    auto& list = chara.getCmdStampList();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

}  // namespace

bool BuffRules::apply(RefChara& chara, const RefPtr<RefBuff>& buff, Rand48& random) {
    if (!buff || !chara.addBuff(buff)) return false;
    switch (buff->getBuffType()) {
        case BUFF_SLEEP: setAllCmdStates(chara, STAMP_ASLEEP); break;
        case BUFF_SEAL: {
            const auto count = static_cast<int64_t>(chara.getCmdStampList().size());
            const int32_t index = count > 0 ? static_cast<int32_t>(random.next() % count) : -1;
            if (RefStamp* stamp = cmdStampAt(chara, index)) stamp->setState(STAMP_SEALED);
            buff->setIndex(index);
            break;
        }
        default: break;
    }
    return true;
}

void BuffRules::tick(RefChara& chara, float dt, const std::function<void(const RefBuff&)>& onTick) {
    // A copy: whatever onTick sets off must not pull buffs out from under the loop.
    const BuffList buffs = chara.getBuffList();
    for (const auto& buff : buffs) {
        GameTimer* timer = buff->getTimer();
        if (!timer) continue;  // never set up: it cannot tick, and its count of 0 ends it
        timer->update(dt);
        if (!timer->isFull()) continue;
        if (onTick) onTick(*buff);
        timer->setTime(0.0f);
        buff->setCnt(buff->getCnt() - 1);
    }
}

std::vector<BuffType> BuffRules::expire(RefChara& chara) {
    std::vector<RefPtr<RefBuff>> ended;
    for (const auto& buff : chara.getBuffList()) {
        if (buff->getCnt() <= 0) ended.push_back(buff);
    }
    std::vector<BuffType> types;
    for (const auto& buff : ended) {
        chara.removeBuff(buff.get());
        types.push_back(buff->getBuffType());
        if (buff->getBuffType() == BUFF_SLEEP) {
            setAllCmdStates(chara, STAMP_READY);
        } else if (buff->getBuffType() == BUFF_SEAL) {
            if (RefStamp* stamp = cmdStampAt(chara, buff->getIndex())) stamp->setState(STAMP_READY);
        }
    }
    return types;
}

}  // namespace bb
