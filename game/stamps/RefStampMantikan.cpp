#include "game/stamps/RefStampMantikan.h"

#include "game/stamps/Skill.h"

namespace bb {

// Lies down with its short legs out, slides under the opponent and stamps three times. The
// attack point stays set.
void RefStampMantikanKick::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.3f)
        .say("みてくださいこの足")
        .spriteTurnTo(dir * -90, 0.3f)
        .wait(0.2f)
        .apCalc(5, 5.0f, 1.4f)
        .attackOn()
        .moveTo({skill.opponentHome().x, skill.position().y}, 0.3f)
        .repeat(3, skill.sub().move({0, 50}, 0.1f).move({0, -50}, 0.1f))
        .attackOff()
        .spriteTurnTo(0, 0.3f)
        .moveHome(0.3f)
        .run();
}

}  // namespace bb
