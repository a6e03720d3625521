#include "game/core/Motion.h"

#include "engine/scene/Node.h"
#include "game/core/SoundUtil.h"

namespace bb {

void Motion::playSound(const std::string& file) { SoundUtil::getInstance()->playSE(file); }

void Motion::runOn(Node* node) const {
    if (!node || steps_.empty()) return;
    // A copy of the steps, so one motion can be run on several nodes.
    RefPtr<Action> action = build()->clone();
    action->setTag(tag_);
    node->runAction(action);
}

void Motion::runForeverOn(Node* node) const {
    if (!node || steps_.empty()) return;
    RefPtr<Action> action = RepeatForever::create(build()->cloneFinite());
    action->setTag(tag_);
    node->runAction(action);
}

}  // namespace bb
