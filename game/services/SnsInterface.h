#pragma once

#include <string>

namespace bb {

// Sharing and web pages, both handed to the host app. Holds no state.
class SnsInterface {
public:
    // Offers the post with the picture; a null text or picture path is no post, an empty path
    // shares the text alone. Returns 0.
    static int tweet(const char* text, const char* hashtag, const char* imagePath);
    // The same post; true when the host took it.
    static bool share(const std::string& text, const std::string& hashtag, const std::string& imagePath);
    // The post text: the text, the store link and the hashtag.
    static std::string shareMessage(const std::string& text, const std::string& hashtag);
    // Opens an http or https page in the browser; anything else is refused. True when opened.
    static bool openBrowser(const std::string& url);
};

}  // namespace bb
