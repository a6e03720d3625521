/*
 * Computes the HMAC-SHA256 of a text and returns it in Base64, or an empty string when either
 * input is empty or the HMAC fails.
 */
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/services/HostBridge.h"

// The signature every host bridge shares, computed with OpenSSL's libcrypto.

namespace bb {

std::string HostBridge::hmacSha256Base64(std::string_view text, std::string_view key) {
    if (text.empty() || key.empty()) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &digestLength))
        return {};
    unsigned char encoded[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    // The 32 digest bytes become 44 characters; n leaves out the terminating NUL that is also
    // written.
    const int n = EVP_EncodeBlock(encoded, digest, static_cast<int>(digestLength));
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<size_t>(n));
}

}  // namespace bb
