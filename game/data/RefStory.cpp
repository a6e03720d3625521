/*
 * Builds a story with no title and no scenes yet.
 */
#include "game/data/RefStory.h"

namespace bb {

RefPtr<RefStory> RefStory::create() { return createWithInit<RefStory>(); }

}  // namespace bb
