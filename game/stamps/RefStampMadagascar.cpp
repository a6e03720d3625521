#include "game/stamps/RefStampMadagascar.h"

#include <functional>
#include <utility>

#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Projectile.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kSplash = "se_sonorail_element_water08.mp3";
constexpr const char* kBeamSound = "se_sonorail_battle02.mp3";
constexpr const char* kWhirlSound = "se_sonorail_magical26.mp3";
constexpr const char* kGustSound = "se_sonorail_explosion06.mp3";
constexpr const char* kMagenta = "particle_magenta.plist";
constexpr const char* kTyphoon = "ef_typhoon.png";
constexpr Color4F kRed{1, 0, 0, 1};
// The translucent shapes of the beams and the eye.
constexpr uint8_t kShapeOpacity = 100;
// Where the giant cyclone settles: the middle of the field, above the fighters.
constexpr Vec2 kCycloneEye{320, 700};

RefPtr<Node> translucent(RefPtr<Node> node, uint8_t opacity) {
    if (node) node->setOpacity(opacity);
    return node;
}

RefPtr<Node> typhoonImage(uint8_t opacity) { return translucent(Sprite::create(kTyphoon), opacity); }

// Both cyclone skills: a line, the picture spins up, the cyclone leaves halfway through the spin.
void whirl(Skill& skill, const char* line, float degrees, std::function<void(SC_Main*, GO_Chara*)> cyclone) {
    skill.wait(0.5f)
        .say(line)
        .spriteTurn(degrees, 0.5f)
        .act(std::move(cyclone))
        .spriteTurn(degrees, 0.5f)
        .wait(0.5f)
        .run();
}

}  // namespace

// Turtle guard: a short step back and forth, then defence up on itself; busy for 5 s.
void RefStampMadagascarHoshiGameGuard::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.3f)
        .move({-dir * 100, 0}, 0.1f)
        .move({dir * 100, 0}, 0.1f)
        .buffSelf(1.0f, getBattleNum() * 2 + 5, BUFF_DEF_UP)
        .wait(5)
        .run();
}

// Turtle press: crouch, leap high over where the opponent stood, flip over and drop on it,
// then back home and out of the way.
void RefStampMadagascarHoshiGamePress::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    const float above = skill.opponentPosition().x;
    skill.wait(0.5f)
        .say("ガメガメガメ・・・")
        .move({0, -50}, 0.5f)
        .sound(kSplash)
        .jumpTo({above, 800}, 100, 1, 0.5f)
        .turn(180, 0.3f)
        .wait(0.2f)
        .apCalc(10, 5.0f, 1.3f)
        .attackOn()
        .move({0, -600}, 0.3f)
        .sound(kSplash)
        .ap(0)
        .moveHome(0.3f)
        .move({-dir * 500, 0}, 0.3f)
        .attackOff()
        .run();
}

// Evade: a jump high enough for charges to pass under.
void RefStampMadagascarLizardJump::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this).jump({0, 0}, 300, 1, 1.0f).run();
}

// Charge of 400 and back. It hits with its defence: the attack point is a cure point.
void RefStampMadagascarLizardAttack::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0)
        .say("ミツメェ！！")
        .hop()
        .wait(0.2f)
        .apCure(10, 1.0f, 1.1f)
        .attackOn()
        .move({dir * 400, 0}, 0.3f)
        .move({-dir * 400, 0}, 0.3f)
        .ap(0)
        .attackOff()
        .run();
}

// A glow in front of the lizard, then a rising and a falling beam together and a level one.
void RefStampMadagascarLizard3Way::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.3f)
        .particle({.file = kMagenta,
                   .at = {dir * 100, 0},
                   .scale = 0,
                   .motion = Motion().scaleTo(3, 0.4f).scaleTo(0, 0.1f).removeSelf()})
        .wait(0.5f)
        .say("3Way")
        .act([this](SC_Main* main, GO_Chara* actor) {
            createLay(main, actor, 45, 1000);
            createLay(main, actor, -45, -1000);
        })
        .wait(0.3f)
        .act([this](SC_Main* main, GO_Chara* actor) { createLay(main, actor, 0, 0); })
        .wait(0.3f)
        .attackOff()
        .run();
}

void RefStampMadagascarLizard3Way::createLay(SC_Main* main, GO_Chara* actor, float angle, int dy) {
    if (!main || !actor) return;
    const auto dir = static_cast<float>(main->getCharaDirection(actor));
    Projectile(main, actor, this)
        .picture(translucent(filledRect({1000, 20}, kRed), kShapeOpacity))
        .particle(kMagenta, 0.2f)
        .scale(0.1f)
        .hitBox(200, 20)
        .ap(10, 1.0f, 1.3f)
        .actions(Motion()
                     .turnTo(angle, 0)
                     .together(Motion().move({dir * 1000, static_cast<float>(dy)}, 0.5f),
                               Motion().scaleTo(2.0f, 0.5f))
                     .sound(kBeamSound))
        .launch();
}

// Evil eye: a red eye swells, shrinks onto the spot where the opponent stood and only then
// can hit; whoever it hits has a stamp sealed.
void RefStampMadagascarLizardMagan::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this)
        .wait(0.3f)
        .say("ミツメェ！！")
        .act([this](SC_Main* main, GO_Chara* actor) {
            GO_Chara* opponent = main->getDestGo(actor);
            const Vec2 target = opponent ? opponent->getPosition() : actor->getPosition();
            Projectile eye(main, actor, this);
            const WeakPtr<GameObject> object(eye.object());
            eye.picture(translucent(filledCircle(100, kRed), kShapeOpacity))
                .ap(1, 1.0f, 1.1f)
                .hitBox(0, 0)
                .buff(makeBuff(1.0f, 5, BUFF_SEAL).get())
                .actions(Motion()
                             .scaleTo(10, 0.3f)
                             .together(Motion().scaleTo(1, 0.3f), Motion().moveTo(target, 0.3f))
                             .sound(kBeamSound)
                             .call([object] {
                                 if (GameObject* o = object.get()) {
                                     o->setHitWidth(200);
                                     o->setHitHeight(200);
                                 }
                             })
                             .scaleTo(0, 0.3f))
                .launch();
        })
        .wait(1)
        .attackOff()
        .run();
}

// Owl dive: up 500, then a curve that dips low over the field and climbs out at the top left,
// across the top and home. The points of the curve are fixed places of the field.
void RefStampMadagascarMenhukurouFall::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const Vec2 start = skill.position();
    skill.wait(0.4f)
        .move({0, 500}, 0.5f)
        .apCalc(10, 5.0f, 1.5f)
        .attackOn()
        .wait(0.2f)
        .bezierTo({100, 1000}, start, {150, -300}, 0.5f)
        .moveTo({1000, 1000}, 0.2f)
        .moveHome(0.3f)
        .ap(0)
        .attackOff()
        .run();
}

// Giant cyclone: it settles over the middle of the field and blows there for 3 s.
void RefStampMadagascarTyphoon::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    whirl(skill, "巨大サイクロンを\n発生させてみましょう", -1080, [this](SC_Main* main, GO_Chara* actor) {
        Projectile(main, actor, this)
            .sound(kWhirlSound)
            .picture(typhoonImage(150))
            .scale(0)
            .hitBox(250, 250)
            .ap(5, 5.0f, 1.1f)
            .stampId()
            .actions(Motion()
                         .together(Motion().scaleTo(2, 0.5f), Motion().moveTo(kCycloneEye, 0.5f),
                                   Motion().turn(-1080, 0.5f))
                         .repeat(3, Motion().sound(kGustSound).turn(-720, 1.0f))
                         .together(Motion().scaleTo(0, 0.3f), Motion().turn(-1080, 0.3f)))
            .launch();
    });
}

// Passing cyclone: it gathers in front of the island, then sweeps 1000 across the field.
void RefStampMadagascarTyphoonAttack::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    whirl(skill, "サイクロンが通過します", -720, [this, dir](SC_Main* main, GO_Chara* actor) {
        Projectile(main, actor, this)
            .sound(kWhirlSound)
            .picture(typhoonImage(200))
            .scale(0)
            .hitBox(200, 200)
            .ap(5, 5.0f, 1.3f)
            .stampId()
            .actions(Motion()
                         .scaleTo(0.5f, 0.5f)
                         .sound(kGustSound)
                         .together(Motion().scaleTo(2, 1.0f), Motion().move({dir * 1000, 0}, 1.0f),
                                   Motion().turn(-1080, 1.0f)))
            .launch();
    });
}

// The island's scenery takes over the line view, once at the start of the battle. Auto stamps
// belong to the battle's enemy, so the sequence runs on the enemy's actor.
void RefStampMadagascarWorld::playAutoStamp(SC_Main* main, GO_Chara* actor) {
    GO_Chara* enemy = main && main->getEnemyGo() ? main->getEnemyGo() : actor;
    Skill(main, enemy, this).wait(0.3f).changeBg("madagascar").run();
}

}  // namespace bb
