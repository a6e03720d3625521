#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mandrake. Each class holds its place in the catalogue; the skill bodies are
// still empty, so playing one of these does nothing yet.

// A scream nobody can dodge.
class RefStampMandrakeScream : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

}  // namespace bb
