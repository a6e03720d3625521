#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"

namespace bb {

class Button;
class Label;
class Node;
class Sprite;

// UI helpers every scene builds its screens and dialogs from. Stateless; the helpers are
// static, and the instance exists for callers that prefer Utils::getInstance()->....
class Utils {
public:
    static constexpr const char* kFontName = "fonts/JKG-M_3.ttf";
    static constexpr float kConfirmFontSize = 32;
    // Dialogs sit above the header bar (z 10000) of the scene they are opened on.
    static constexpr int kDialogZOrder = 100000;
    static constexpr uint8_t kVeilOpacity = 100;

    static Utils* getInstance();

    // Nothing under node can be touched while it is shown: it claims and swallows every touch.
    static void modalNode(Node* node);
    // A centred picture button; an empty pressed name leaves the pressed picture out.
    static RefPtr<Button> createButton(const std::string& normal, const std::string& pressed,
                                       const std::string& title, float titleSize, Vec2 position);
    // A particle effect from a description file that removes itself when it has finished.
    // The caller adds it to a parent.
    static RefPtr<Node> createParticle(const std::string& file, Vec2 position, float scale);
    // Every occurrence of from replaced by to, left to right; inserted text is never rescanned.
    static std::string replaceMsg(const std::string& text, const std::string& from, const std::string& to);
    static void addNodePositionCenter(Node* parent, const RefPtr<Node>& child);
    // A picture stretched over the whole window from its bottom-left corner: a screen's background.
    static RefPtr<Sprite> createBackdrop(const std::string& image);
    // A plain white rectangle of that size (tinted or faded by the caller as needed).
    static RefPtr<Sprite> createWhiteBox(Size size);
    // Black text in the game font, centred on position unless anchored otherwise.
    static RefPtr<Label> createTextNormalFont(const std::string& text, float size, Vec2 position,
                                              Vec2 anchor = {0.5f, 0.5f});
    // The root of a dialog: a window-sized node centred on the window, above the header, with
    // a light white veil over the screen, and modal.
    static RefPtr<Node> createDialogRoot();
    // Makes an existing node such a root (dialogs that are classes of their own).
    static void setupDialogRoot(Node* root);

    // A short word to the player, above everything on parent, that fades away by itself (a tap
    // on something that has nothing to open, say). A new one replaces the one still showing.
    static constexpr const char* kToastName = "toast";
    static constexpr float kToastSeconds = 1.6f;
    static void showToast(Node* parent, const std::string& text, Vec2 position = {320, 620});
    // The box a toast is: white text on a dark plate sized to it, anchored at its centre.
    static RefPtr<Sprite> createNote(const std::string& text, float fontSize);
    // What a tap on a link says when the settings give it no address.
    static constexpr const char* kNoLinkToast = "まだ準備中クマ！";

    // Yes/no dialog on parent. Either button removes the dialog first and then calls its
    // callback, so a callback may open another dialog on the same parent.
    static void showConfirmDialog(Node* parent, const std::string& message, std::function<void()> onOk,
                                  std::function<void()> onNo, float fontSize = kConfirmFontSize);
};

}  // namespace bb
