#include "game/battle/BattleUi.h"

#include "engine/services/AdPlugin.h"
#include "engine/services/Services.h"
#include "game/services/SnsInterface.h"

namespace bb::battleui {

void tweet(const std::string& text, const std::string& hashtag, const std::string& picturePath) {
    SnsInterface::tweet(text.c_str(), hashtag.c_str(), picturePath.c_str());
}

void showInterstitial(const std::string& name) { Services::ads().show(name); }

}  // namespace bb::battleui
