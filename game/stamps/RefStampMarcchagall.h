#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of marcchagall (its three colours have their own). The skills are in
// RefStampMarcchagall.cpp, each written as its step list.

// Sleep blast.
class RefStampMarcchagallDream : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Big heal.
class RefStampMarcchagallLove : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Burst around itself.
class RefStampMarcchagallMoon : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Three sheep.
class RefStampMarcchagallSheep : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
    // One sheep from the actor that swells, steps aside and arcs over to the fixed point (100, 400).
    void createSheep(SC_Main* main, GO_Chara* actor);
};

// Changes the line view background once per battle.
class RefStampMarcchagallChange : public RefStampOncePerBattle {
public:
    void playAutoStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
