#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mantikan. The skill is in RefStampMantikan.cpp, written as its step list.

// Stomping kick.
class RefStampMantikanKick : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
