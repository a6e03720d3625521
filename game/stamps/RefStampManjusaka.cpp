#include "game/stamps/RefStampManjusaka.h"

#include <algorithm>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/core/SoundUtil.h"
#include "game/stamps/Projectile.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kMagenta = "particle_magenta.plist";
constexpr const char* kThrow = "se_sonorail_battle02.mp3";
constexpr const char* kMagic = "se_sonorail_magical26.mp3";
constexpr const char* kClockSound = "se_sonorail_explosion05.mp3";
constexpr const char* kSoulImage = "chara_mayoerutamashi.png";

// Where the funnels hover, and the columns the lasers rise in.
constexpr Vec2 kFunnelPoint{320, 800};
constexpr float kLaserColumns[] = {50, 150, 490, 590};
constexpr float kLaserTop = 1000;
constexpr float kLaserDive = -300;
constexpr float kClockHover = 850;
constexpr float kClockStep = 30;

const Color4B kClockRed{255, 0, 0, 255};
const Color4B kClockWhite{255, 255, 255, 255};

// The battle clock's text blinks, swells, and the clock jumps 30 s on, never past its limit.
void clockTrick(SC_Main* main) {
    SoundUtil::getInstance()->playSE(kMagic);
    Label* text = main->getTxTime();
    if (!text) return;
    text->setTextColor(kClockRed);
    WeakPtr<SC_Main> battle(main);
    WeakPtr<Label> label(text);
    Motion()
        .repeat(10, Motion().fadeOut(0.1f).fadeIn(0.1f))
        .scaleTo(2, 0)
        .call([battle, label] {
            SoundUtil::getInstance()->playSE(kClockSound);
            SC_Main* m = battle.get();
            if (GameTimer* clock = m ? m->getGameTimer() : nullptr)
                clock->setTime(std::min(clock->getTime() + kClockStep, clock->getLimitTimer()));
            if (Label* l = label.get()) l->setTextColor(kClockWhite);
        })
        .wait(0.3f)
        .scaleTo(1, 0.2f)
        .runOn(text);
}

}  // namespace

// Funnels: up to the middle of the sky, a spin and a glow, then four lasers from below.
void RefStampManjusakaLaser::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.3f)
        .say("お彼岸に送って\nあげる")
        .wait(0.1f)
        .moveTo(kFunnelPoint, 0.3f)
        .wait(1)
        .turn(360, 0.3f)
        .particle({.file = kMagenta,
                   .at = {0, -100},
                   .scale = 0,
                   .motion = Motion().scaleTo(3, 0.4f).scaleTo(4, 0.2f).scaleTo(0, 0.1f).removeSelf()})
        .wait(0.5f)
        .act([this](SC_Main* main, GO_Chara* actor) {
            for (const float x : kLaserColumns) createLaser(main, actor, {x, kLaserTop});
        })
        .wait(1)
        .moveHome(0.3f)
        .attackOff()
        .run();
}

void RefStampManjusakaLaser::createLaser(SC_Main* main, GO_Chara* actor, Vec2 end) {
    if (!actor) return;
    Projectile(main, actor, this)
        .particle(kMagenta)
        .scale(0.5f)
        .hitBox(150, 150)
        .ap(13, 1.0f, 1.3f)
        .actions(Motion().bezierTo(end, actor->getPosition(), {end.x, kLaserDive}, 0.5f).sound(kThrow))
        .launch();
}

// A blast that only poisons: poison ticking every 3 s, five times.
void RefStampManjusakaPoison::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this)
        .wait(0.3f)
        .say("命の音を聞かせて\nあげる")
        .wait(0.3f)
        .turn(360, 0.3f)
        .act([](SC_Main* main, GO_Chara* actor) {
            blast(main, actor, kMagenta, 0, 1.0f, makeBuff(3.0f, 5, BUFF_POISON).get());
        })
        .wait(1)
        .attackOff()
        .run();
}

// Sacrifice: a wandering soul shows above and is drawn in before the heal.
void RefStampManjusakaSoul::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this)
        .wait(0.5f)
        .jump({0, 0}, 50, 1, 0.3f)
        .say("迷える魂よ\n私の糧となりなさい")
        .wait(0.5f)
        .act([](SC_Main* main, GO_Chara* actor) {
            RefPtr<Sprite> soul = Sprite::create(kSoulImage);
            if (soul) soul->setOpacity(0);
            Projectile(main, actor, nullptr)
                .at(actor->getPosition() + Vec2{0, 200})
                .scale(0.5f)
                .hitBox(150, 150)
                .attack(0)
                .picture(soul)
                .actions(Motion()
                             .sound(kMagic)
                             .on(soul.get(), Motion().fadeIn(0.5f))
                             .moveTo(actor->getFirstPosi(), 0.5f)
                             .scaleTo(0, 0.1f))
                .launch();
        })
        .wait(1)
        .cureEffect()
        .healCalc(50, 1.0f, 1.0f)
        .attackOff()
        .run();
}

// Clock-up: rise, and while hovering move the battle clock on.
void RefStampManjusakaTimer::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.5f)
        .say("私が連れ添って\nあげるからね")
        .wait(0.3f)
        .moveTo({skill.home().x, kClockHover}, 1.0f)
        .wait(1)
        .act([](SC_Main* main, GO_Chara*) { clockTrick(main); })
        .wait(2.3f)
        .moveHome(0.3f)
        .attackOff()
        .run();
}

// The backdrop turns to the manjusaka's own scenery; it runs on the battle's enemy actor.
void RefStampManjusakaChange::playAutoStamp(SC_Main* main, GO_Chara* actor) {
    if (!main) return;
    const RefChara* chara = actor ? actor->getRefChara() : nullptr;
    Skill(main, main->getEnemyGo(), this).wait(0.3f).changeBg(chara ? chara->getCharaId() : "").run();
}

}  // namespace bb
