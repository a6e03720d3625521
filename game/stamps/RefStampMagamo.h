#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of magamo. Each class holds its place in the catalogue; the skill bodies are
// still empty, so playing one of these does nothing yet.

// Dive with a little random extra.
class RefStampMagamoAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Thrown leek.
class RefStampMagamoNegiMissile : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

}  // namespace bb
