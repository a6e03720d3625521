#include "game/battle/BattleUi.h"

#include "engine/services/AdPlugin.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Services.h"

namespace bb::battleui {

void tweet(const std::string& text, const std::string& hashtag, const std::string& picturePath) {
    Services::host().shareWithPicture(text + " " + hashtag, picturePath);
}

void showInterstitial(const std::string& name) { Services::ads().show(name); }

}  // namespace bb::battleui
