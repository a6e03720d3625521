#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of matagi. The skills are in RefStampMatagi.cpp, each written as its step list.

// Aimed shot.
class RefStampMatagiMurataGun : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
