/*
 * Builds an empty story page for the caller to fill in.
 */
#include "game/data/RefScene.h"

namespace bb {

RefPtr<RefScene> RefScene::create() { return createWithInit<RefScene>(); }

}  // namespace bb
