/*
 * Stateless string helpers for web addresses: one accepts only http and https addresses that name
 * a host, the other percent-encodes text so it can stand inside an address.
 */
#include "engine/services/HostBridge.h"

namespace bb {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool HostBridge::isWebUrl(std::string_view url) {
    size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // A host must follow: "http:///etc/passwd" names no page.
    if (rest == url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    for (const char c : url) {
        // Compared as unsigned, because bytes from 0x80 up could be negative as char and be
        // refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;  // spaces and control characters end a URL early
    }
    return true;
}

std::string HostBridge::urlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // Encoding goes byte by byte, so a space becomes %20 and the two UTF-8 bytes C3 A9 become
        // %C3%A9.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                                byte == '~';
        if (unreserved) {
            out += c;
            continue;
        }
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
    }
    return out;
}

}  // namespace bb
