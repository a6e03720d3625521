#pragma once

#include "game/stamps/SkillSteps.h"

namespace bb {

class Node;

// The own action sequence of something a skill creates: a projectile, a particle on the
// actor, the battle clock's text. Built like a skill, run on that node.
class Motion : public SkillSteps<Motion> {
public:
    // The node leaves its parent (its actions stop with it).
    Motion& removeSelf() { return add(RemoveSelf::create()); }
    // Starts the steps on node; nothing for none or for no steps.
    void runOn(Node* node) const;
};

}  // namespace bb
