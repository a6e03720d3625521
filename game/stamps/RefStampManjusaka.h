#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of manjusaka and its wandering soul. Each class holds its place in the catalogue; the skill bodies
// are still empty, so playing one of these does nothing yet.

// Four curved lasers.
class RefStampManjusakaLaser : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Poison blast.
class RefStampManjusakaPoison : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Big heal.
class RefStampManjusakaSoul : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Moves the battle clock 30 s on.
class RefStampManjusakaTimer : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Random flight (its skill is in RefStampMayoerutamashi.cpp).
class RefStampMayoerutamashiAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Changes the line view background once per battle.
class RefStampManjusakaChange : public RefStampOncePerBattle {
public:
    void playAutoStamp(SC_Main*, GO_Chara*) override {}
};

}  // namespace bb
