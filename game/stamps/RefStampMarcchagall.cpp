#include "game/stamps/RefStampMarcchagall.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/core/SoundUtil.h"
#include "game/stamps/Projectile.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kThrow = "se_sonorail_battle02.mp3";
constexpr const char* kMagic = "se_sonorail_magical26.mp3";
constexpr const char* kMoon = "particle_moon.plist";
constexpr const char* kDream = "particle_dream.plist";
constexpr const char* kSheepImage = "stamp_marcchagall_sheep.png";

// Where every sheep lands, whichever side throws it.
constexpr Vec2 kSheepPoint{100, 400};

}  // namespace

// A full moon swells on its back; an unseen burst hits anything within 200 for a second.
void RefStampMarcchagallMoon::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this)
        .wait(0.3f)
        .spriteTurn(360, 0.3f)
        .say("Moon")
        .particle({.file = kMoon,
                   .at = {185, 160},
                   .on = SkillPart::Back,
                   .motion = Motion().scaleTo(5, 0.5f).fadeOut(0.2f).removeSelf()})
        .particle(
            {.file = kMoon, .scale = 0.5f, .on = SkillPart::Back, .motion = Motion().wait(0.5f).removeSelf()})
        .act([this](SC_Main* main, GO_Chara* actor) {
            // The hit box keeps its size while the object scales: no picture, fixed reach.
            Projectile(main, actor, this)
                .hitBox(200, 200)
                .ap(15, 2.0f, 1.5f)
                .actions(Motion().scaleTo(5, 1.0f).sound(kThrow))
                .launch();
        })
        .wait(0.2f)
        .spriteTurnTo(0, 0.3f)
        .wait(1)
        .cleanup()
        .attackOff()
        .run();
}

// A sleeping blast: sleep ticking every second, five times.
void RefStampMarcchagallDream::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this)
        .wait(0.5f)
        .spriteTurnTo(70, 0.3f)
        .say("Sleeping")
        .act([this](SC_Main* main, GO_Chara* actor) {
            blast(main, actor, kDream, calcAttackPoint(10, 5.0f, actor, 1.0f), 0.1f,
                  makeBuff(1.0f, 5, BUFF_SLEEP).get());
        })
        .spriteTurnTo(-30, 0.3f)
        .wait(1)
        .cleanup()
        .attackOff()
        .run();
}

// Three spins with hops, then the heal.
void RefStampMarcchagallLove::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.5f)
        .repeat(3, skill.sub().spriteTurn(360, 0.5f).hop())
        .cureEffect()
        .wait(0.25f)
        .healCalc(50, 1.0f, 1.5f)
        .run();
}

// Up in the air, three sheep one second apart, and down again.
void RefStampMarcchagallSheep::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    const auto sheep = [this](SC_Main* main, GO_Chara* actor) { createSheep(main, actor); };
    Skill(main, actor, this)
        .wait(0.5f)
        .move({0, 300}, 1.0f)
        .say("Sheep")
        .wait(0.5f)
        .spriteTurn(360, 0.5f)
        .act(sheep)
        .wait(1)
        .spriteTurn(360, 0.5f)
        .act(sheep)
        .wait(1)
        .spriteTurn(360, 0.5f)
        .act(sheep)
        .move({0, -300}, 0.5f)
        .attackOff()
        .run();
}

void RefStampMarcchagallSheep::createSheep(SC_Main* main, GO_Chara* actor) {
    if (!actor) return;
    const auto height = static_cast<float>(drawRandom(300) + 200);
    SoundUtil::getInstance()->playSE(kMagic);
    Projectile(main, actor, this)
        .image(kSheepImage)
        .scale(0)
        .hitBox(100, 100)
        .ap(10, 10.0f, 1.0f)
        .actions(Motion()
                     .wait(0.3f)
                     .scaleTo(0.5f, 0.3f)
                     .move({100, 100}, 0.3f)
                     .wait(0.5f)
                     .bezierTo(kSheepPoint, actor->getPosition(), {150, height}, 0.5f)
                     .sound(kThrow))
        .launch();
}

// The backdrop turns to the dream painting; it runs on the battle's enemy actor.
void RefStampMarcchagallChange::playAutoStamp(SC_Main* main, GO_Chara*) {
    if (!main) return;
    Skill(main, main->getEnemyGo(), this).wait(0.3f).changeBg("marcchagall").run();
}

}  // namespace bb
