/*
 * Carries a flip flag from creation through to its clones.
 */
#include "engine/action/FlipY.h"

namespace bb {

RefPtr<FlipY> FlipY::create(bool flipped) { return createWithInit<FlipY>(flipped); }

RefPtr<Action> FlipY::clone() const { return withTagOf(create(flipped_)); }

}  // namespace bb
