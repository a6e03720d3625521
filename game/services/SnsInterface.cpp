/*
 * Turns sharing and page opening into calls on the host app. A post goes from tweet, which checks
 * its C strings, to share, which drops the cached picture and adds the store link and hashtag
 * through shareMessage; openBrowser stands apart and checks the address first.
 */
#include "game/services/SnsInterface.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"

namespace bb {

std::string SnsInterface::shareMessage(const std::string& text, const std::string& hashtag) {
    return formatString("%s \n【Android・iOS】→ %s \n %s      ", text.c_str(),
                        Services::settings().links.storeLink.c_str(), hashtag.c_str());
}

// The result is 0 whether or not the host took the post; callers that need the outcome must use
// share. A null hashtag becomes an empty one, since a std::string cannot be built from null.
int SnsInterface::tweet(const char* text, const char* hashtag, const char* imagePath) {
    if (text == nullptr || imagePath == nullptr) return 0;
    share(text, hashtag ? hashtag : "", imagePath);
    return 0;
}

bool SnsInterface::share(const std::string& text, const std::string& hashtag, const std::string& imagePath) {
    // A new screenshot is saved under the same name; the next display must read it afresh.
    if (!imagePath.empty()) Director::getInstance()->getTextureCache()->removeTextureForKey(imagePath);
    if (Services::host().shareWithPicture(shareMessage(text, hashtag), imagePath)) return true;
    logInfo("share: the host took no post");
    return false;
}

bool SnsInterface::openBrowser(const std::string& url) {
    if (!HostBridge::isWebUrl(url)) {
        logWarn("browser: refused a non-web address");
        return false;
    }
    return Services::host().openUrl(url);
}

}  // namespace bb
