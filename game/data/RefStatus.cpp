/*
 * Makes a status whose current value equals its maximum.
 */
#include "game/data/RefStatus.h"

namespace bb {

RefPtr<RefStatus> RefStatus::create(int32_t max) {
    auto status = create();
    status->setMax(max);
    status->setValue(max);
    return status;
}

}  // namespace bb
