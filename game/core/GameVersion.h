#pragma once

namespace bb::game {

// The game's version, as printed by --version.
const char* versionString();

}  // namespace bb::game
