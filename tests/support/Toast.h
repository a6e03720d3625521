#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "game/scenes/Utils.h"

namespace bb::test {

// The text of the toast showing on parent, empty when there is none.
inline std::string toastOn(Node* parent) {
    Node* toast = parent ? parent->getChildByName(Utils::kToastName) : nullptr;
    if (!toast) return "";
    for (const auto& child : toast->getChildren()) {
        if (const auto* label = dynamic_cast<const Label*>(child.get())) return label->getString();
    }
    return "";
}

}  // namespace bb::test
