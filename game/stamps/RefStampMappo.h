#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mappo and madmappo.

// Three rushes, each with a fixed attack point of 1.
class RefStampMappoAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// One mad rush with a twist in the middle.
class RefStampMadMappoAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
