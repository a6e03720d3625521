/*
 * Logs each host request before deciding its answer, so refused requests can be inspected too.
 */
#include "RecordingHostBridge.h"

namespace bb::test {

bool RecordingHostBridge::openUrl(const std::string& url) {
    opened_.push_back(url);
    // A web address is refused as well while the host is set unavailable.
    return available_ && isWebUrl(url);
}

bool RecordingHostBridge::shareWithPicture(const std::string& message, const std::string& picturePath) {
    shares_.push_back({message, picturePath});
    return available_;
}

std::string RecordingHostBridge::signature(const std::string& text, const std::string& key) {
    signRequests_.push_back({text, key});
    return hmacSha256Base64(text, key);
}

}  // namespace bb::test
