#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// Stamps of the island of madagascar and three of its residents, whose classes carry the
// island's name (the turtle also guards with the bear's RefStampBearGuard; madazaru has its own
// file). The skills are in RefStampMadagascar.cpp, each written as its step list.

// Defence up on itself.
class RefStampMadagascarHoshiGameGuard : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Leap and press.
class RefStampMadagascarHoshiGamePress : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Three beams: rising, falling and level.
class RefStampMadagascarLizard3Way : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
    // One beam from the actor, turned to `angle` and flying 1000 forward while it climbs `dy`.
    void createLay(SC_Main* main, GO_Chara* actor, float angle, int dy);
};

// A 400 charge.
class RefStampMadagascarLizardAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Evading jump.
class RefStampMadagascarLizardJump : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Homing eye that seals a stamp.
class RefStampMadagascarLizardMagan : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Curved dive.
class RefStampMadagascarMenhukurouFall : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// A cyclone that hovers over the middle of the field.
class RefStampMadagascarTyphoon : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// A cyclone travelling across the field.
class RefStampMadagascarTyphoonAttack : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Changes the line view background once per battle.
class RefStampMadagascarWorld : public RefStampOncePerBattle {
public:
    void playAutoStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
