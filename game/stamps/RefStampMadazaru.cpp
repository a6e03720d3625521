#include "game/stamps/RefStampMadazaru.h"

#include "game/stamps/Skill.h"

namespace bb {

// Flower nectar: a hop, the cure effect, and a heal that grows with its defence.
void RefStampMadazaruCure::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this).wait(0.3f).hop().cureEffect().wait(0.25f).healCalc(5, 2.0f, 1.0f).run();
}

}  // namespace bb
