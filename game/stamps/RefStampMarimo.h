#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of marimo. The skills are in RefStampMarimo.cpp, each written as its step list.

// Roll.
class RefStampMarimoAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Photosynthesis heal.
class RefStampMarimoCure : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Grows: more attack and a bigger body.
class RefStampMarimoGuard : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Changes the line view background once per battle.
class RefStampMarimoAkanco : public RefStampOncePerBattle {
public:
    void playAutoStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
