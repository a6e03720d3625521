#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mamushigusa and its snake. The skills are in RefStampMamushi.cpp, each written as its
// step list.

// Leap that usually poisons on contact.
class RefStampMamushiPoison : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Five seeds.
class RefStampMamushigusaSeed : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
