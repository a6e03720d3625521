/*
 * Makes the target invisible on each update, whatever the progress; without a target it does
 * nothing.
 */
#include "engine/action/Hide.h"

#include "engine/scene/Node.h"

namespace bb {

RefPtr<Hide> Hide::create() { return createWithInit<Hide>(); }

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RefPtr<Action> Hide::clone() const { return withTagOf(create()); }

}  // namespace bb
