#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace bb::test {

// Every node under root (root included) that is shown: it and all its parents visible.
inline void forEachShown(Node* root, const std::function<void(Node&)>& fn) {
    if (!root || !root->isVisible()) return;
    fn(*root);
    for (const auto& child : root->getChildren()) forEachShown(child.get(), fn);
}

template <class T>
T* firstShown(Node* root) {
    T* found = nullptr;
    forEachShown(root, [&](Node& node) {
        if (!found) found = dynamic_cast<T*>(&node);
    });
    return found;
}

// The labels with text on the running scene.
inline std::vector<Label*> labelsOnScreen() {
    std::vector<Label*> labels;
    forEachShown(Director::getInstance()->getRunningScene(), [&](Node& node) {
        auto* label = dynamic_cast<Label*>(&node);
        if (label && !label->getString().empty()) labels.push_back(label);
    });
    return labels;
}

}  // namespace bb::test
