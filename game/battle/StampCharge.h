#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// How fast a command stamp charges in a frame: not at all while sealed, at a quarter while
// another stamp of its owner plays, in full otherwise. Shared by the bear's panel and the
// enemy's charge step so both sides follow one rule.
class StampCharge {
public:
    static constexpr float kBusyRate = 0.25f;

    static float rate(const RefStamp& stamp, bool ownerBusy) {
        if (stamp.getState() == STAMP_SEALED) return 0.0f;
        return ownerBusy ? kBusyRate : 1.0f;
    }
    // Advances the stamp's timer (capped at its limit); a playing stamp does not charge.
    static void advance(RefStamp& stamp, float dt, bool ownerBusy) {
        if (stamp.getPlaying()) return;
        stamp.getTimer()->update(dt * rate(stamp, ownerBusy));
    }
    static float fraction(const RefStamp& stamp) {
        const GameTimer* timer = stamp.getTimer();
        const float limit = timer->getLimitTimer();
        return limit > 0.0f ? timer->getTime() / limit : 1.0f;
    }
};

}  // namespace bb
