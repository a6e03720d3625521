/*
 * Gives each battle object the tag the clean-up looks for and builds the step that flags it for
 * removal, which does nothing once the object is gone.
 */
#include "game/battle/GameObject.h"

#include "engine/action/CallFunc.h"
#include "game/battle/GO_Chara.h"

namespace bb {

RefPtr<GameObject> GameObject::create() { return createWithInit<GameObject>(); }

bool GameObject::init() {
    if (!Sprite::init()) return false;
    setTag(kTag);
    return true;
}

RefPtr<FiniteTimeAction> GameObject::playDeleteCallFunc() {
    WeakPtr<GameObject> self(this);
    return CallFunc::create([self] {
        if (GameObject* object = self.get()) object->setFlagDelete(true);
    });
}

}  // namespace bb
