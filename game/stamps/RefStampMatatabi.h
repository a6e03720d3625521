#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of matatabi and its cat. Each class holds its place in the catalogue; the skill bodies are
// still empty, so playing one of these does nothing yet.

// Blast carrying attack up or sleep.
class RefStampMatatabiAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Stomping kick.
class RefStampMantikanKick : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

}  // namespace bb
