#include <mbedtls/base64.h>
#include <mbedtls/md.h>

#include "engine/services/HostBridge.h"

namespace bb {

// The browser's Web Crypto only answers asynchronously, and signing is a plain call here: Mbed TLS,
// built from Debian's source with the other libraries, gives the same HMAC synchronously.
std::string HostBridge::hmacSha256Base64(std::string_view text, std::string_view key) {
    if (text.empty() || key.empty()) return {};
    const mbedtls_md_info_t* sha256 = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
    unsigned char digest[32];
    if (!sha256 ||
        mbedtls_md_hmac(sha256, reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                        reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest) != 0)
        return {};
    unsigned char encoded[4 * ((sizeof digest + 2) / 3) + 1];
    size_t length = 0;
    if (mbedtls_base64_encode(encoded, sizeof encoded, &length, digest, sizeof digest) != 0) return {};
    return std::string(reinterpret_cast<const char*>(encoded), length);
}

}  // namespace bb
