#include "game/stamps/Motion.h"

#include "engine/scene/Node.h"

namespace bb {

void Motion::runOn(Node* node) const {
    if (!node || steps_.empty()) return;
    // A copy of the steps, so one motion can be run on several nodes.
    node->runAction(build()->clone());
}

}  // namespace bb
