/*
 * Builds an empty stage; its time limit starts at 0.
 */
#include "game/data/RefStage.h"

namespace bb {

RefPtr<RefStage> RefStage::create() { return createWithInit<RefStage>(); }

}  // namespace bb
