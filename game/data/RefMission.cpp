/*
 * Builds an empty mission for the caller to fill through setters.
 */
#include "game/data/RefMission.h"

namespace bb {

RefPtr<RefMission> RefMission::create() { return createWithInit<RefMission>(); }

}  // namespace bb
