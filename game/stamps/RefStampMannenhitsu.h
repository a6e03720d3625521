#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mannenhitsu and mars. Each class holds its place in the catalogue; the skill bodies are
// still empty, so playing one of these does nothing yet.

// Three thrusts.
class RefStampMannenhitsuAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Falling meteor.
class RefStampMarsMeteo : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Attack up on itself, then a dash.
class RefStampMarsFireAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

}  // namespace bb
