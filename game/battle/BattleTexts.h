#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"

namespace bb {

// The texts a battle makes in the middle of a fight. A font opens at each new size the first time
// a text needs it (over a million instructions), so the battle makes one of each while it is built.
namespace battletexts {

constexpr float kMessageSize = 24;      // the log's speech bubbles
constexpr float kResultTitleSize = 70;  // CLEAR!!, GAME OVER!!

// The number that jumps off a hit fighter: red for damage, green for healing.
RefPtr<Label> createDamage(int amount, bool critical);

}  // namespace battletexts
}  // namespace bb
