/*
 * Inverts the target's visibility on each update, so the result depends on the number of calls:
 * two cancel out.
 */
#include "engine/action/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace bb {

RefPtr<ToggleVisibility> ToggleVisibility::create() { return createWithInit<ToggleVisibility>(); }

void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

RefPtr<Action> ToggleVisibility::clone() const { return withTagOf(create()); }

}  // namespace bb
