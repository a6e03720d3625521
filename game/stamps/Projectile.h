#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "game/core/Motion.h"

namespace bb {

class GameObject;
class GO_Chara;
class Node;
class RefBuff;
class RefStamp;
class SC_Main;

// Builds one game object that a skill throws: it starts at the actor's position, anchored in
// the middle, made by the actor and aimed at its opponent, with no hit box until one is
// given. launch() puts it on the projectile layer and runs its actions, which always end by
// marking it for removal.
class Projectile {
public:
    Projectile(SC_Main* main, GO_Chara* actor, const RefStamp* stamp);

    Projectile& at(Vec2 position);
    Projectile& anchor(Vec2 anchor);
    Projectile& scale(float scale);
    Projectile& scale(float scaleX, float scaleY);
    Projectile& rotation(float degrees);
    // Half-extents: it hits when closer than that on both axes.
    Projectile& hitBox(int halfWidth, int halfHeight);
    Projectile& attack(int attackPoint);
    // attack(AP(base, rate, coef)) of the actor, taken now.
    Projectile& ap(int base, float rate, float coef);
    Projectile& buff(RefBuff* buff);
    // Carries the stamp's id.
    Projectile& stampId();
    // The picture, added as a child at (0, 0).
    Projectile& picture(RefPtr<Node> picture);
    Projectile& image(const std::string& file, Vec2 anchor = {0.5f, 0.5f});
    Projectile& particle(const std::string& file, float scale = 1.0f);
    // Played once when it is launched.
    Projectile& sound(const std::string& file);
    Projectile& actions(Motion motion);

    GameObject* object() const { return object_.get(); }
    // Adds it to the projectile layer and starts its actions; returns it, or none when the
    // battle has no projectile layer.
    GameObject* launch();

private:
    SC_Main* main_;
    GO_Chara* actor_;
    const RefStamp* stamp_;
    RefPtr<GameObject> object_;
    Motion motion_;
    std::string sound_;
};

}  // namespace bb
