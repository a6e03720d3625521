#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mappo.

// Three rushes, each with a fixed attack point of 1.
class RefStampMappoAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
