// Settings parser over arbitrary bytes: never crashes, never leaves plain http on a remote host, and
// what it accepted writes out and reads back the same.
#include "engine/services/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool muted = [] {
        bb::setLogSink([](bb::LogLevel, const std::string&) {});
        return true;
    }();
    (void)muted;

    bb::Settings settings;
    settings.parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    settings.enforceSecureScheme();
    const bool secure =
        settings.backend.scheme == "https" ||
        (settings.backend.scheme == "http" && bb::Settings::isLoopbackHost(settings.backend.host));
    if (!secure) std::abort();

    bb::Settings again;
    if (!again.parse(settings.toJson(), "round trip") || !(again == settings)) std::abort();
    return 0;
}
