#pragma once

#include <string>

namespace bb {

// The two calls the result dialog makes into services that are not built yet: the share of a
// result with its screenshot and the interstitial after a cleared stage. Kept here so that
// each is one line to switch to the real service.
namespace battleui {

// Offers the result for sharing with the screenshot; what the player is told of it, empty when
// the post went out to the share page.
std::string tweet(const std::string& text, const std::string& hashtag, const std::string& picturePath);
// The interstitial shown when a cleared stage goes home.
void showInterstitial(const std::string& name);

}  // namespace battleui
}  // namespace bb
