/*
 * Makes a drop whose money is set before it is returned.
 */
#include "game/data/RefDrop.h"

namespace bb {

RefPtr<RefDrop> RefDrop::create(int32_t money) {
    auto drop = create();
    drop->setMoney(money);
    return drop;
}

}  // namespace bb
