#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of maskingtape. The skills are in RefStampMaskingTape.cpp, each written as its step list.

// Thrown tape that seals a stamp.
class RefStampMaskingTapeBind : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Loop dash.
class RefStampMaskingTapeRolling : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
