#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/data/RefChara.h"
#include "game/stamps/RefBuff.h"

namespace bb {

class Rand48;

// What a buff does to the character record itself: which command stamps it puts to sleep or
// seals, how it ticks, and what its end gives back. The battle scene wraps these with the
// marks, the line-view messages and the poison damage, so the record side can be checked and
// simulated without any scene.
class BuffRules {
public:
    // Offers the buff to the character. A type the character already has is refused (false)
    // and nothing changes. An accepted sleep puts every command stamp asleep; an accepted seal
    // seals one command stamp drawn from `random` and keeps its index in the buff (-1 when
    // there is none to seal).
    static bool apply(RefChara& chara, const RefPtr<RefBuff>& buff, Rand48& random);

    // Advances every buff's timer by dt, in list order. Each buff whose timer reaches its tick
    // length is passed to onTick, then starts its next tick with one count fewer. Time past the
    // tick length within one frame is dropped (the timer is capped).
    static void tick(RefChara& chara, float dt, const std::function<void(const RefBuff&)>& onTick);

    // Removes every buff whose count has run out and gives back the stamp states it took.
    // Returns the removed types in list order, so the caller can take their marks away.
    static std::vector<BuffType> expire(RefChara& chara);
};

}  // namespace bb
