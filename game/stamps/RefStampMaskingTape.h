#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of maskingtape. Each class holds its place in the catalogue; the skill bodies are
// still empty, so playing one of these does nothing yet.

// Thrown tape that seals a stamp.
class RefStampMaskingTapeBind : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Loop dash.
class RefStampMaskingTapeRolling : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

}  // namespace bb
