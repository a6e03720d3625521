#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of malion; its jump is the bear's manta (RefStampBearManta). The skills are in
// RefStampLion.cpp, each written as its step list.

// Fan spray of ten pellets.
class RefStampLionBeam : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// A 1000 dash across the field.
class RefStampLionRocket : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Heals a fixed 10 (only once the lion has been upgraded).
class RefStampLionCure : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Changes the line view background once per battle.
class RefStampLionSea : public RefStampOncePerBattle {
public:
    void playAutoStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
