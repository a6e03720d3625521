#pragma once

#include <functional>
#include <string>

namespace bb {

class Node;

// Escape on the desktop does what the phone's back key would: it runs the action of the
// front-most node on screen that has one. A scene gives its layer what its back button does;
// a dialog gives its root what closes it, so an open dialog closes before the scene goes back.
// While a text box is being edited, Escape belongs to the box.
class BackKey {
public:
    static constexpr const char* kKeyName = "Escape";

    // Replaces node's action; it is forgotten when the node goes.
    static void setAction(Node* node, std::function<void()> action);
    static void clearAction(Node* node);
    static bool hasAction(const Node* node);
    // Runs the action Escape would run now; false when nothing on screen has one.
    static bool press();
};

}  // namespace bb
