#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mash and magicmash. The skills are in RefStampMagicMashroom.cpp, each written as its
// step list.

// A 500 charge.
class RefStampMagicMashroomAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Counter trap that puts the toucher to sleep.
class RefStampMagicMashroomDream : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
