#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mappo and madmappo. Each class holds its place in the catalogue; the skill bodies are
// still empty, so playing one of these does nothing yet.

// Three rushes.
class RefStampMappoAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// One mad rush.
class RefStampMadMappoAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

}  // namespace bb
