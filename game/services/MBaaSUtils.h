#pragma once

#include <string>

namespace bb {

// Request signing for the news backend, done by the host app.
class MBaaSUtils {
public:
    // Base64 of HMAC-SHA256 of text under clientKey; empty when either is empty or the host
    // cannot sign.
    static std::string getSignature(const std::string& text, const std::string& clientKey);
};

}  // namespace bb
