/*
 * Carries a flip flag from creation through to its clones.
 */
#include "engine/action/FlipX.h"

namespace bb {

RefPtr<FlipX> FlipX::create(bool flipped) { return createWithInit<FlipX>(flipped); }

RefPtr<Action> FlipX::clone() const { return withTagOf(create(flipped_)); }

}  // namespace bb
