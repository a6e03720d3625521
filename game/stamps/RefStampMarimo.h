#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of marimo. Each class holds its place in the catalogue; the skill bodies are
// still empty, so playing one of these does nothing yet.

// Roll.
class RefStampMarimoAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Photosynthesis heal.
class RefStampMarimoCure : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Grows: more attack and a bigger body.
class RefStampMarimoGuard : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Changes the line view background once per battle.
class RefStampMarimoAkanco : public RefStampOncePerBattle {
public:
    void playAutoStamp(SC_Main*, GO_Chara*) override {}
};

}  // namespace bb
