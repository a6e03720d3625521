/*
 * Checks launch option text: window sizes written like 1280x720, and renderer names.
 */
#include "engine/platform/LaunchOptions.h"

#include <charconv>
#include <cstring>

namespace bb {
namespace {

// The whole text must be one number in int's range: "720x2", "12px" and an empty text all fail, so
// a second 'x' in a size is refused too.
bool parseInt(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

bool LaunchOptions::parseWindowSize(const std::string& text, Size& out) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseInt(text.substr(0, x).c_str(), w) || !parseInt(text.substr(x + 1).c_str(), h)) return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    out = Size(float(w), float(h));
    return true;
}

bool LaunchOptions::isKnownRenderer(const std::string& name) {
    return name == "opengl" || name == "opengles2" || name == "software";
}

}  // namespace bb
