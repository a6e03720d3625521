#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of magamo. The skills are in RefStampMagamo.cpp, each written as its step list.

// Dive with a little random extra.
class RefStampMagamoAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Thrown leek.
class RefStampMagamoNegiMissile : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
