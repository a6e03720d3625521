/*
 * Re-arms a buff in place for a new effect; its type string stays untouched.
 */
#include "game/stamps/RefBuff.h"

namespace bb {

RefBuff* RefBuff::setup(float tick, int32_t count, BuffType type) {
    setTimer(std::make_unique<GameTimer>(tick));
    setCnt(count);
    setBuffType(type);
    setIndex(0);
    setHit(false);
    setValue01(0.0f);
    return this;
}

}  // namespace bb
