#include "game/stamps/RefStampMayoerutamashi.h"

#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kWailSound = "se_sonorail_magical26.mp3";
constexpr uint8_t kGhostly = 100;

// A place in the middle of the field: x in 100 … 539, y in 250 … 649.
Vec2 wanderPoint() {
    const auto x = static_cast<float>(drawRandom(440) + 100);
    const auto y = static_cast<float>(drawRandom(400) + 250);
    return {x, y};
}

}  // namespace

// Fades to a ghost and drifts through three random places, hurting whoever it touches, then
// shows itself again and goes home. The attack point stays set.
void RefStampMayoerutamashiAttack::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    // Drawn at launch, in this order.
    const Vec2 first = wanderPoint();
    const Vec2 second = wanderPoint();
    const Vec2 third = wanderPoint();
    Skill(main, actor, this)
        .wait(0.5f)
        .say("ひひひ・・・")
        .wait(0.3f)
        .sound(kWailSound)
        .spriteFadeTo(kGhostly, 0.3f)
        .apCalc(10, 10.0f, 1.5f)
        .attackOn()
        .moveTo(first, 0.5f)
        .moveTo(second, 0.5f)
        .moveTo(third, 0.5f)
        .sound(kWailSound)
        .spriteFadeIn(0.3f)
        .attackOff()
        .moveHome(0.3f)
        .run();
}

}  // namespace bb
