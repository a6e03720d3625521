/*
 * Advances a clock, cutting the step at its limit: 0.9 + 0.3 under limit 1 gives 1.
 */
#include "game/battle/GameTimer.h"

namespace bb {

void GameTimer::update(float dt) {
    const float next = time_ + dt;
    time_ = limitTimer_ < next ? limitTimer_ : next;
}

}  // namespace bb
