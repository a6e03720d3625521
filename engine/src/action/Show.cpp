/*
 * Makes the target visible on each update, whatever the progress; without a target it does
 * nothing.
 */
#include "engine/action/Show.h"

#include "engine/scene/Node.h"

namespace bb {

RefPtr<Show> Show::create() { return createWithInit<Show>(); }

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

RefPtr<Action> Show::clone() const { return withTagOf(create()); }

}  // namespace bb
