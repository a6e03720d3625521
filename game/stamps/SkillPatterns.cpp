/*
 * Builds the pictures, buffs, projectiles and step lists that skills share. The shape and particle
 * functions return fresh nodes, which attachParticle or a projectile then puts to use. blast and
 * fanSpray read positions when they are called and launch projectiles whose own motions do the
 * rest. shiver and volley start nothing: they return steps for the caller to splice into its
 * skill.
 */
#include "game/stamps/SkillPatterns.h"

#include <cmath>

#include "engine/scene/DrawNode.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/core/SoundUtil.h"
#include "game/scenes/Utils.h"
#include "game/stamps/Projectile.h"
#include "game/stamps/RefStamp.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr unsigned kCircleSegments = 48;
constexpr const char* kCureSound = "se_sonorail_onepoint09.mp3";
constexpr const char* kCureParticle = "particle_girl_cure.plist";
constexpr const char* kBlastSound = "se_sonorail_battle02.mp3";
constexpr const char* kFanSound = "se_sonorail_magical26.mp3";
constexpr int kFanPellets = 10;

Node* partOf(GO_Chara* actor, SkillPart part) {
    if (!actor) return nullptr;
    switch (part) {
        case SkillPart::Actor: return actor;
        case SkillPart::Sprite: return actor->getSpChara();
        case SkillPart::Back: return actor->getSpBack();
    }
    return nullptr;
}

}  // namespace

RefPtr<Node> skillParticle(const std::string& file, float scale) {
    RefPtr<Node> node = Utils::createParticle(file, {0, 0}, scale);
    node->setName(file);
    return node;
}

RefPtr<Node> filledCircle(float radius, Color4F color) {
    RefPtr<DrawNode> node = DrawNode::create();
    node->drawSolidCircle({0, 0}, radius, 0, kCircleSegments, color);
    return node;
}

// Each of the 48 quads spans 7.5 degrees and shares its edges with its neighbours. The last one
// reaches i + 1 = 48, a full turn, which closes the band.
RefPtr<Node> filledRing(float innerRadius, float outerRadius, Color4F color) {
    RefPtr<DrawNode> node = DrawNode::create();
    const float step = 2 * kPi / float(kCircleSegments);
    const auto at = [step](float radius, unsigned i) {
        const float a = step * float(i);
        return Vec2{radius * std::cos(a), radius * std::sin(a)};
    };
    for (unsigned i = 0; i < kCircleSegments; ++i) {
        const Vec2 quad[4] = {at(innerRadius, i), at(outerRadius, i), at(outerRadius, i + 1),
                              at(innerRadius, i + 1)};
        node->drawSolidPoly(quad, 4, color);
    }
    return node;
}

RefPtr<Node> filledRect(Size size, Color4F color) {
    RefPtr<DrawNode> node = DrawNode::create();
    node->drawSolidRect({-size.width / 2, -size.height / 2}, {size.width / 2, size.height / 2}, color);
    return node;
}

// The result is a borrowed pointer: the local reference ends on return, and the node lives on
// through its parent.
Node* attachParticle(GO_Chara* actor, const SkillParticle& particle) {
    Node* parent = partOf(actor, particle.on);
    if (!parent) return nullptr;
    RefPtr<Node> node = skillParticle(particle.file, particle.scale);
    node->setPosition(particle.at);
    parent->addChild(node, 0, particle.tag);
    particle.motion.runOn(node.get());
    return node.get();
}

// With a null actor the sound still plays and no particle is added.
void cureEffect(GO_Chara* actor) {
    SoundUtil::getInstance()->playSE(kCureSound);
    attachParticle(actor, {.file = kCureParticle});
}

RefPtr<RefBuff> makeBuff(float tick, int count, BuffType type) {
    RefPtr<RefBuff> buff = RefBuff::create();
    buff->setup(tick, count, type);
    return buff;
}

int drawRandom(int n) {
    // Zero would divide by zero in the modulo. This path also draws nothing, so it does not shift
    // later draws.
    if (n <= 0) return 0;
    return static_cast<int>(Services::rand48().next() % n);
}

GameObject* blast(SC_Main* main, GO_Chara* actor, const std::string& particle, int attackPoint,
                  float startScale, RefBuff* buff, Vec2 offset) {
    if (!main || !actor) return nullptr;
    GO_Chara* opponent = main->getDestGo(actor);
    const Vec2 from = actor->getPosition();
    const Vec2 to = opponent ? opponent->getPosition() : from;
    // The distance is cut to whole units before it is doubled: from x 100 to an opponent at 400.7
    // gives 300, so the flight covers 600. Without an opponent both are 0 and the particle grows
    // on the spot. The offset moves the start only, so the whole path shifts with it.
    const auto dx = static_cast<float>(static_cast<int>(to.x - from.x));
    const auto dy = static_cast<float>(static_cast<int>(to.y - from.y));
    return Projectile(main, actor, nullptr)
        .at(from + offset)
        .particle(particle)
        .hitBox(150, 150)
        .attack(attackPoint)
        .scale(startScale)
        .buff(buff)
        .actions(Motion()
                     .together(Motion().move({2 * dx, 2 * dy}, 1.0f), Motion().scaleTo(1.0f, 0.5f))
                     .sound(kBlastSound))
        .launch();
}

void fanSpray(SC_Main* main, GO_Chara* actor, const RefStamp* stamp,
              const std::function<RefPtr<Node>()>& picture, int attackPoint) {
    if (!main || !actor) return;
    const auto dir = static_cast<float>(main->getCharaDirection(actor));
    SoundUtil::getInstance()->playSE(kFanSound);
    // All ten are launched now from the same point; the delay is a wait in each one's motion,
    // spent at scale 0. Pellet 0 moves 1000 down, pellet 9 waits 0.9 s and moves 100 down.
    for (int i = 0; i < kFanPellets; ++i) {
        const auto fi = static_cast<float>(i);
        Projectile(main, actor, stamp)
            .at(actor->getPosition() + Vec2{dir * 50, 50})
            .picture(picture ? picture() : nullptr)
            .hitBox(100, 100)
            .scale(0)
            .attack(attackPoint)
            .stampId()
            .actions(Motion().wait(fi * 0.1f).together(Motion().move({dir * 1000, fi * 100 - 1000}, 1.5f),
                                                       Motion().scaleTo(1.0f, 1.5f)))
            .launch();
    }
}

// Each pair of moves cancels out, so the actor ends where it began after 5 x 0.2 = 1 s.
Skill shiver(const Skill& skill) {
    const float dir = skill.dir();
    return skill.sub().repeat(5, skill.sub().move({dir * 20, 0}, 0.1f).move({-dir * 20, 0}, 0.1f));
}

// Three throws in 1.5 s, with a total drop of 400.
Skill volley(const Skill& skill, const std::function<void(SC_Main*, GO_Chara*)>& throwOne) {
    return skill.sub()
        .turn(-360, 0.3f)
        .act(throwOne)
        .repeat(2, skill.sub().move({0, -200}, 0.3f).turn(-360, 0.3f).act(throwOne));
}

}  // namespace bb
