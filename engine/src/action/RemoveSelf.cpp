#include "engine/action/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace bb {

RefPtr<RemoveSelf> RemoveSelf::create() { return createWithInit<RemoveSelf>(); }

void RemoveSelf::update(float) {
    if (!target_) return;
    // Cleanup stops this action, which clears target_; keep the node for the call.
    const RefPtr<Node> node(target_);
    node->removeFromParent(true);
}

RefPtr<Action> RemoveSelf::clone() const { return withTagOf(create()); }

}  // namespace bb
