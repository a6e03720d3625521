#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of madazaru. The skill is in RefStampMadazaru.cpp, written as its step list.

// Flower nectar heal.
class RefStampMadazaruCure : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
