#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of madani and its levelled kin. The skills are in RefStampMadani.cpp, each written as
// its step list.

// Fan spray of blood pellets.
class RefStampMadaniBlood : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Three blood missiles.
class RefStampMadaniBloodMissile : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
    // One blood ball flying 1000 at the opponent.
    void makeBloodMissile(SC_Main* main, GO_Chara* actor);
};

// A 400 charge that absorbs hp.
class RefStampMadaniDrain : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Evading hop (also lent to mash and mamushi).
class RefStampMadaniJump : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Absorbing leap that poisons on contact.
class RefStampMadaniPoison : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
