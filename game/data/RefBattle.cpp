/*
 * Defines create() out of line, through the createWithInit helper.
 */
#include "game/data/RefBattle.h"

namespace bb {

RefPtr<RefBattle> RefBattle::create() { return createWithInit<RefBattle>(); }

}  // namespace bb
