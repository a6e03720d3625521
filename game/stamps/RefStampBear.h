#pragma once

#include "game/stamps/RefStamp.h"

namespace bb {

// The bear's own stamps (three are lent to Ma, who play them mirrored). The skills are in
// RefStampBear.cpp, each written as its step list.

// Hop, then a 400 dash at the opponent and back.
class RefStampBearPunch : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// A high jump that lets charges pass underneath.
class RefStampBearJump : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Tongue lash; three times in ten the bear bites itself.
class RefStampBearSha : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Step back and forth, then a shield on the actor.
class RefStampBearGuard : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Apologetic bows that lower the opponent's attack.
class RefStampBearHiraniHirani : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Four hops, one syllable each, then a heal.
class RefStampBearMagokoro : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Fly up out of reach for a while.
class RefStampBearManta : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Stomp down on the opponent from above.
class RefStampBearStamp : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Spinning roll around a square.
class RefStampBearRolling : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Hot shower: heals and washes off poison.
class RefStampBearShower : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Anti-air salmon missile.
class RefStampBearSalmonMissile : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Three spinning slashes on the way down.
class RefStampBearSinkuzan : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
    // One slash flying 600 at the opponent.
    void makeSinkuzan(SC_Main* main, GO_Chara* actor);
};

// Back-first shoulder charge.
class RefStampBearTetsuzanko : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Spin in the air, land, send a ground wave.
class RefStampBearShockWave : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Heal, and one time in three an attack up.
class RefStampBearCoffee : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

// Burning spin dash.
class RefStampBearFire : public RefStamp {
public:
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override;
};

}  // namespace bb
