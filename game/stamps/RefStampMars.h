#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mars (its partner mannenhitsu has its own). The skills are in RefStampMars.cpp,
// each written as its step list.

// Falling meteor.
class RefStampMarsMeteo : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Attack up on itself, then a dash.
class RefStampMarsFireAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
