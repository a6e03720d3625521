#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of malachitegreen, one of marcchagall's colours. The skill is in RefStampMalachitegreen.cpp, written
// as its step list.

// Blast that also ends its own poison.
class RefStampMalachitegreenBrust : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
