#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mash and magicmash. Each class holds its place in the catalogue; the skill bodies are
// still empty, so playing one of these does nothing yet.

// A 500 charge.
class RefStampMagicMashroomAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Counter trap that puts the toucher to sleep.
class RefStampMagicMashroomDream : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

}  // namespace bb
