#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mannenhitsu and mars. The skills are in RefStampMannenhitsu.cpp, each written as its
// step list.

// Three thrusts.
class RefStampMannenhitsuAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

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
