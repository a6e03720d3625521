#include "game/stamps/RefStampMadani.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Projectile.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kMissileSound = "se_sonorail_magical26.mp3";
constexpr Color4F kBlood{1, 0, 0, 0.7f};
// Inside its rim a pellet is a thin wash: ten of them fan over the opponent at once, and solid
// they would hide both fighters and the damage numbers.
constexpr Color4F kBloodWash{1, 0, 0, 0.15f};

// A blood pellet: a drop of radius 300 with a rim down to 250.
RefPtr<Node> bloodDrop() {
    RefPtr<Node> drop = filledRing(250, 300, kBlood);
    drop->addChild(filledCircle(250, kBloodWash));
    return drop;
}

}  // namespace

// Hop, then a 400 charge there and back that drinks from every hit.
void RefStampMadaniDrain::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.3f)
        .say("血ぃいいい！")
        .wait(0.3f)
        .hop()
        .wait(0.2f)
        .apCalc(1, 1.0f, 1.1f)
        .absorb(true)
        .attackOn()
        .move({dir * 400, 0}, 0.3f)
        .move({-dir * 400, 0}, 0.3f)
        .ap(0)
        .absorb(false)
        .attackOff()
        .run();
}

// A step back, then a draining leap onto the opponent that leaves poison on contact. The attack
// point, the poison and the absorb stay on until the actor's reset.
void RefStampMadaniPoison::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.5f)
        .move({-dir * 50, 0}, 0.3f)
        .apCalc(15, 1.0f, 1.3f)
        .carry(makeBuff(5.0f, 10, BUFF_POISON))
        .absorb(true)
        .attackOn()
        .jumpTo(skill.opponentPosition(), 100, 1, 0.5f)
        .wait(0.2f)
        .moveHome(0.3f)
        .attackOff()
        .run();
}

// Shivers, then sprays ten blood pellets; its body counts as an attack meanwhile.
void RefStampMadaniBlood::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.3f)
        .then(shiver(skill))
        .act([this](SC_Main* main, GO_Chara* actor) {
            fanSpray(main, actor, this, bloodDrop, calcAttackPoint(10, 1.0f, actor, 1.2f));
        })
        .attackOn()
        .wait(2)
        .attackOff()
        .run();
}

// Rise 400, then the volley of three missiles.
void RefStampMadaniBloodMissile::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.3f)
        .say("マダニィィイ！！！")
        .wait(0.2f)
        .move({0, 400}, 0.3f)
        .then(volley(skill, [this](SC_Main* main, GO_Chara* actor) { makeBloodMissile(main, actor); }))
        .move({0, 0}, 0.3f)
        .wait(0.3f)
        .attackOff()
        .run();
}

void RefStampMadaniBloodMissile::makeBloodMissile(SC_Main* main, GO_Chara* actor) {
    if (!main || !actor) return;
    const auto dir = static_cast<float>(main->getCharaDirection(actor));
    Projectile(main, actor, this)
        .sound(kMissileSound)
        .picture(filledCircle(100, kBlood))
        .hitBox(80, 80)
        .ap(10, 2.0f, 1.3f)
        .stampId()
        .actions(Motion().move({dir * 1000, 0}, 0.5f))
        .launch();
}

// Evade: a high jump after a shout.
void RefStampMadaniJump::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this).wait(0.3f).say("ぴょおおおん").wait(0.3f).jump({0, 0}, 300, 1, 1.0f).run();
}

}  // namespace bb
