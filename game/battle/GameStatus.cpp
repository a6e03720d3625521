/*
 * Builds the screenshot-path holder through the shared create-and-init helper.
 */
#include "game/battle/GameStatus.h"

namespace bb {

RefPtr<GameStatus> GameStatus::create() { return createWithInit<GameStatus>(); }

}  // namespace bb
