#pragma once

#include "engine/base/Math.h"
#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of manjusaka (its wandering soul has its own). The skills are in RefStampManjusaka.cpp,
// each written as its step list.

// Four curved lasers.
class RefStampManjusakaLaser : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
    // One laser from the actor, diving under its column and rising to `end`.
    void createLaser(SC_Main* main, GO_Chara* actor, Vec2 end);
};

// Poison blast.
class RefStampManjusakaPoison : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Big heal.
class RefStampManjusakaSoul : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Moves the battle clock 30 s on.
class RefStampManjusakaTimer : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Changes the line view background once per battle.
class RefStampManjusakaChange : public RefStampOncePerBattle {
public:
    void playAutoStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
