#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of madani and its levelled kin. Each class holds its place in the catalogue; the skill bodies are
// still empty, so playing one of these does nothing yet.

// Fan spray of blood pellets.
class RefStampMadaniBlood : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Three blood missiles.
class RefStampMadaniBloodMissile : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// A 400 charge that absorbs hp.
class RefStampMadaniDrain : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Evading hop (also lent to mash and mamushi).
class RefStampMadaniJump : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

// Absorbing leap that poisons on contact.
class RefStampMadaniPoison : public RefStamp {
public:
    void playCmdStamp(SC_Main*, GO_Chara*) override {}
};

}  // namespace bb
