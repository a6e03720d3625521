#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of the island of madagascar and its four residents. Each class holds its place in the catalogue; the
// skill bodies are still empty, so playing one of these does nothing yet.

// Defence up on itself.
class RefStampMadagascarHoshiGameGuard : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Leap and press.
class RefStampMadagascarHoshiGamePress : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Three beams.
class RefStampMadagascarLizard3Way : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// A 400 charge.
class RefStampMadagascarLizardAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Evading jump.
class RefStampMadagascarLizardJump : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Homing eye that seals a stamp.
class RefStampMadagascarLizardMagan : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Curved dive.
class RefStampMadagascarMenhukurouFall : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// A cyclone hovering over the opponent.
class RefStampMadagascarTyphoon : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// A cyclone travelling across the field.
class RefStampMadagascarTyphoonAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Flower nectar heal.
class RefStampMadazaruCure : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Changes the line view background once per battle.
class RefStampMadagascarWorld : public RefStampOncePerBattle {
public:
    void playAutoStamp(SC_Main*, GO_Chara*) override {}
};

}  // namespace bb
