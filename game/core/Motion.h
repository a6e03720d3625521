#pragma once

#include <string>

#include "engine/action/StepBuilder.h"

namespace bb {

class Node;

// The action sequence of a node that is no skill's actor: a projectile, a particle, the battle
// clock's text, a dialog popping up, a coin falling from the money tree. Built like a skill,
// run on that node.
class Motion : public StepBuilder<Motion> {
public:
    // The sound step plays effects at the player's volume.
    static void playSound(const std::string& file);
    // The node leaves its parent (its actions stop with it).
    Motion& removeSelf() { return add(RemoveSelf::create()); }
    // The running action carries this tag, so the node can stop or find it by tag.
    Motion& tagged(int tag) {
        tag_ = tag;
        return *this;
    }
    // Starts the steps on node; nothing for none or for no steps.
    void runOn(Node* node) const;
    // The same, over and over until the node stops its actions (a bob, a pulse).
    void runForeverOn(Node* node) const;

private:
    int tag_ = Action::kInvalidTag;
};

}  // namespace bb
