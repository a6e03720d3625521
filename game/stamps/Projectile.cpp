/*
 * Assembles a projectile through chained calls and puts it into the battle. The constructor
 * creates the game object with its owner and target; most setters change that object directly,
 * while the sound and the motion are stored until launch, which adds the object to the projectile
 * layer and starts its steps.
 */
#include "game/stamps/Projectile.h"

#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SC_Main.h"
#include "game/core/SoundUtil.h"
#include "game/stamps/RefStamp.h"
#include "game/stamps/SkillPatterns.h"

namespace bb {
namespace {

Node* projectileLayer(SC_Main* main) {
    LayerManager* layers = main ? main->getLayerManager() : nullptr;
    return layers ? layers->getChildByTag(SC_Main::kLayerProjectile) : nullptr;
}

}  // namespace

// Without an actor the object gets no start position, owner or target; without a main it has an
// owner but no target. The target is looked up once, here, not at launch.
Projectile::Projectile(SC_Main* main, GO_Chara* actor, const RefStamp* stamp)
    : main_(main), actor_(actor), stamp_(stamp), object_(GameObject::create()) {
    object_->setAnchorPoint({0.5f, 0.5f});
    if (!actor) return;
    object_->setPosition(actor->getPosition());
    object_->setOwnChara(actor);
    if (main) object_->setDestChara(main->getDestGo(actor));
}

Projectile& Projectile::at(Vec2 position) {
    object_->setPosition(position);
    return *this;
}

Projectile& Projectile::anchor(Vec2 anchor) {
    object_->setAnchorPoint(anchor);
    return *this;
}

Projectile& Projectile::scale(float scale) {
    object_->setScale(scale);
    return *this;
}

Projectile& Projectile::scale(float scaleX, float scaleY) {
    object_->setScaleX(scaleX);
    object_->setScaleY(scaleY);
    return *this;
}

Projectile& Projectile::rotation(float degrees) {
    object_->setRotation(degrees);
    return *this;
}

Projectile& Projectile::hitBox(int halfWidth, int halfHeight) {
    object_->setHitWidth(halfWidth);
    object_->setHitHeight(halfHeight);
    return *this;
}

Projectile& Projectile::attack(int attackPoint) {
    object_->setAttackPoint(attackPoint);
    return *this;
}

// The attack value is worked out at this call, so later changes to the actor do not reach it.
// Without a stamp it is 0.
Projectile& Projectile::ap(int base, float rate, float coef) {
    return attack(stamp_ ? stamp_->calcAttackPoint(base, rate, actor_, coef) : 0);
}

Projectile& Projectile::buff(RefBuff* buff) {
    object_->setBuff(buff);
    return *this;
}

Projectile& Projectile::stampId() {
    if (stamp_) object_->setStampId(stamp_->getStampId());
    return *this;
}

// A null picture is skipped and the chain goes on. Any position the picture had is overwritten, so
// an offset has to come from its anchor.
Projectile& Projectile::picture(RefPtr<Node> picture) {
    if (!picture) return *this;
    picture->setPosition(Vec2{0, 0});
    object_->addChild(picture);
    return *this;
}

Projectile& Projectile::image(const std::string& file, Vec2 anchor) {
    RefPtr<Sprite> sprite = Sprite::create(file);
    if (sprite) sprite->setAnchorPoint(anchor);
    return picture(sprite);
}

Projectile& Projectile::particle(const std::string& file, float scale) {
    return picture(skillParticle(file, scale));
}

Projectile& Projectile::sound(const std::string& file) {
    sound_ = file;
    return *this;
}

Projectile& Projectile::actions(Motion motion) {
    motion_ = std::move(motion);
    return *this;
}

// Without a projectile layer this returns null before the sound plays or any step starts, so
// callers must check the result.
GameObject* Projectile::launch() {
    Node* layer = projectileLayer(main_);
    if (!layer) return nullptr;
    if (!sound_.empty()) SoundUtil::getInstance()->playSE(sound_);
    layer->addChild(object_);
    // The closing step goes on a copy, leaving motion_ with just the caller's steps. It comes
    // after them; if none were given it is the sole step and runs without a wait.
    Motion steps = motion_;
    steps.then(object_->playDeleteCallFunc()).runOn(object_.get());
    return object_.get();
}

}  // namespace bb
