#include "engine/platform/LaunchOptions.h"

#include <charconv>
#include <cstring>

namespace bb {
namespace {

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

LaunchOptions LaunchOptions::parse(int argc, const char* const* argv) {
    LaunchOptions o;
    auto fail = [&o](const std::string& why) {
        if (o.valid) o.error = why;
        o.valid = false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames" || arg == "--screenshot" || arg == "--window" || arg == "--renderer" ||
                   arg == "--data-dir" || arg == "--config") {
            if (!hasValue) {
                fail(arg + " needs a value");
                continue;
            }
            const std::string value = argv[++i];
            if (arg == "--frames" && (!parseInt(value.c_str(), o.frames) || o.frames < 0))
                fail("bad --frames " + value);
            if (arg == "--window" && !parseWindowSize(value, o.window))
                fail("bad --window " + value + " (want WxH)");
            if (arg == "--screenshot") o.screenshot = value;
            if (arg == "--renderer" && !isKnownRenderer(value))
                fail("bad --renderer " + value + " (want opengl, opengles2 or software)");
            if (arg == "--renderer") o.renderer = value;
            if (arg == "--data-dir") o.dataDir = value;
            if (arg == "--config") o.configFile = value;
        } else {
            fail("unknown argument " + arg);
        }
    }
    if (o.headless && o.frames == 0) o.frames = 60;
    return o;
}

}  // namespace bb
