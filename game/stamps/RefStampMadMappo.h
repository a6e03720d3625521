#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of madmappo. The skill is in RefStampMadMappo.cpp, written as its step list.

// One mad rush with a twist in the middle.
class RefStampMadMappoAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
