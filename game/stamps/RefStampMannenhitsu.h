#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mannenhitsu. The skill is in RefStampMannenhitsu.cpp, written as its step list.

// Three thrusts.
class RefStampMannenhitsuAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
