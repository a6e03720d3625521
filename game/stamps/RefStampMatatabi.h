#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of matatabi (its cat, mantikan, has its own). The skill is in RefStampMatatabi.cpp,
// written as its step list.

// Blast carrying attack up or sleep.
class RefStampMatatabiAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
