#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of magenta, one of marcchagall's colours. The skill is in RefStampMagenta.cpp, written as its
// step list.

// Blast; one time in two it absorbs.
class RefStampMagentaBrust : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
