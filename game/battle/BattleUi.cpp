#include "game/battle/BattleUi.h"

#include "engine/services/AdPlugin.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "game/services/SnsInterface.h"

namespace bb::battleui {

std::string tweet(const std::string& text, const std::string& hashtag, const std::string& picturePath) {
    if (!SnsInterface::share(text, hashtag, picturePath)) return "シェアできなかったクマ…";
    // With no share page set, the post is only kept in the shares folder.
    if (Services::settings().links.shareCompose.empty()) return "シェア用の画像と文を\n保存したクマ！";
    return "";
}

void showInterstitial(const std::string& name) { Services::ads().show(name); }

}  // namespace bb::battleui
