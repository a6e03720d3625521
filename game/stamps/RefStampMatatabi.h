#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of matatabi and its cat. The skills are in RefStampMatatabi.cpp, each written as its
// step list.

// Blast carrying attack up or sleep.
class RefStampMatatabiAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Stomping kick.
class RefStampMantikanKick : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
