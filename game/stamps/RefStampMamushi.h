#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mamushigusa and its snake. Each class holds its place in the catalogue; the skill bodies are
// still empty, so playing one of these does nothing yet.

// Leap that usually poisons on contact.
class RefStampMamushiPoison : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Five seeds.
class RefStampMamushigusaSeed : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

}  // namespace bb
