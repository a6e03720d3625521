#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mandrake. The skill is in RefStampMandrake.cpp, written as its step list.

// A scream nobody can dodge.
class RefStampMandrakeScream : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
