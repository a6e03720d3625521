#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of marigold, one of marcchagall's colours. The skill is in RefStampMarigold.cpp, written as its
// step list.

// Blast; one time in two it lowers defence.
class RefStampMarigoldBrust : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
