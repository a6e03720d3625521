#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"

namespace bb {

class Button;
class Node;

// The shared UI pieces the battle uses (buttons, modal nodes, particles, the header bar, the
// share and the interstitial), in one place so that each can be swapped for the menus' own
// helpers as they arrive without touching the battle's sources.
namespace battleui {

// A button anchored in the middle at position; an empty title shows none.
RefPtr<Button> createButton(const std::string& normal, const std::string& pressed, const std::string& title,
                            float titleSize, Vec2 position);
// Touches do not reach anything under node while it is shown.
void modalNode(Node* node);
// A particle effect from a description file at position, removed when it has finished.
RefPtr<Node> createParticle(const std::string& file, Vec2 position, float scale);
// The header bar of the battle: a title, the money, a pause button.
RefPtr<Node> createHeader();
void setHeaderTitle(Node* header, const std::string& title);
std::string getHeaderTitle(Node* header);
// Where the clock text goes on the header.
Node* getHeaderClockParent(Node* header);
// Offers the result for sharing with the screenshot.
void tweet(const std::string& text, const std::string& hashtag, const std::string& picturePath);
// The interstitial shown when a cleared stage goes home.
void showInterstitial(const std::string& name);

}  // namespace battleui
}  // namespace bb
