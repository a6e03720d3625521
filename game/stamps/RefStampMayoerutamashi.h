#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of mayoerutamashi. The skill is in RefStampMayoerutamashi.cpp, written as its step
// list.

// Random flight.
class RefStampMayoerutamashiAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
