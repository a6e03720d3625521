/*
 * Returns BB_VERSION as a C string, so callers need not see that name.
 */
#include "game/core/GameVersion.h"

namespace bb::game {

const char* versionString() { return BB_VERSION; }

}  // namespace bb::game
