#pragma once

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "game/battle/SC_Main.h"
#include "game/battle/StampLineView.h"

namespace bb::test {

// What the battle's line view has been told to say, read back from its log nodes.
struct PostedLine {
    std::string text;
    Color4B color;
    bool playerSide;  // the entry stands on the left half
};

inline void collectLines(Node* node, Node* base, std::vector<PostedLine>& out) {
    for (const auto& child : node->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child.get())) {
            // The entry is the ancestor that sits directly in the log.
            Node* entry = label;
            while (entry->getParent() && entry->getParent() != base) entry = entry->getParent();
            out.push_back({label->getString(), label->getTextColor(), entry->getPositionX() < 320});
        }
        collectLines(child.get(), base, out);
    }
}

inline std::vector<PostedLine> postedLines(SC_Main* main) {
    std::vector<PostedLine> out;
    StampLineView* view = main ? main->getStampLineView() : nullptr;
    if (view && view->getSpStampBase()) collectLines(view->getSpStampBase(), view->getSpStampBase(), out);
    return out;
}

inline int countLines(SC_Main* main, const std::string& text) {
    int n = 0;
    for (const PostedLine& line : postedLines(main)) n += line.text == text;
    return n;
}

}  // namespace bb::test
