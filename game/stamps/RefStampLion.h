#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of malion. Each class holds its place in the catalogue; the skill bodies are
// still empty, so playing one of these does nothing yet.

// Fan spray of ten pellets.
class RefStampLionBeam : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// A 1000 dash across the field.
class RefStampLionRocket : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Heals 10 (only once the lion has been upgraded).
class RefStampLionCure : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Changes the line view background once per battle.
class RefStampLionSea : public RefStampOncePerBattle {
public:
    void playAutoStamp(SC_Main*, GO_Chara*) override {}
};

}  // namespace bb
