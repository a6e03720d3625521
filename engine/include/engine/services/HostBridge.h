#pragma once

#include <string>
#include <string_view>

namespace bb {

// What the phone's host app does for the game: open a web page, share a post with a picture,
// sign a request. A platform that lacks one of them answers "not available" (false or an empty
// signature) and logs it.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Opens an http or https address in the system's browser; anything else is refused.
    // True when the browser was started.
    virtual bool openUrl(const std::string& url) = 0;
    // Offers the message and the picture for posting. An empty picture path shares the text alone.
    // True when the share was handed over.
    virtual bool shareWithPicture(const std::string& message, const std::string& picturePath) = 0;
    // Base64 of HMAC-SHA256 of text under key; empty when either is empty.
    virtual std::string signature(const std::string& text, const std::string& key) = 0;

    // The pieces every bridge shares.
    static bool isWebUrl(std::string_view url);
    static std::string hmacSha256Base64(std::string_view text, std::string_view key);
    // Percent-encodes everything but the unreserved characters (RFC 3986), for a query value.
    static std::string urlEncode(std::string_view text);
};

}  // namespace bb
