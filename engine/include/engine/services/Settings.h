#pragma once

#include <string>
#include <string_view>

#include "engine/services/Environment.h"

namespace bb {

// What the build or the player supplies instead of compiled-in values: the news backend and its
// keys, web addresses, the present code and the ad units. Every value is optional; an empty one
// switches its feature off. Read from a JSON file, then each value may be overridden by its own
// environment variable (listed in README.md).
//
// The application key, the client key and the present code are secrets: describe() and every log
// line name them only as set or empty.
class Settings {
public:
    struct Backend {
        std::string host;  // host name, optionally with :port
        std::string scheme = "https";
        std::string applicationKey;
        std::string clientKey;
        bool operator==(const Backend&) const = default;
    };
    struct Links {
        std::string storeLink;
        std::string blog;
        std::string stickers;
        std::string goods;
        std::string credit1;
        std::string credit2;
        std::string shareCompose;  // the message is URL-encoded and appended to this address
        bool operator==(const Links&) const = default;
    };
    struct Ads {
        bool enabled = true;
        std::string home;
        std::string rewarded;
        std::string nextLevel;  // "next_level" in the file
        bool operator==(const Ads&) const = default;
    };

    Backend backend;
    Links links;
    std::string presentCode;
    // The game's language code ("ja", "en") when the file or the variable names one; the player's
    // choice in the settings dialog, once made, comes before the file (not before the variable).
    std::string language;
    Ads ads;

    bool operator==(const Settings&) const = default;

    // The file, then the environment, then the scheme rule. A missing, unreadable or malformed file
    // leaves the defaults, with one log line naming the file and the fault.
    static Settings load(const std::string& path, const Environment& env = Environment::system());

    // Applies the values of a JSON text; source names the text in log lines. A text that is not a
    // JSON object changes nothing and returns false; a value of the wrong type or an unknown key is
    // skipped with a log line.
    bool parse(std::string_view json, const std::string& source);
    void applyEnvironment(const Environment& env);
    // Plain http is kept only for a loopback host (local test servers); anything else becomes https.
    void enforceSecureScheme();

    // One line for logs, secrets redacted.
    std::string describe() const;
    // The file form with every key.
    std::string toJson() const;
    // Writes toJson() to path: the file is readable by its owner only, as are new directories.
    bool save(const std::string& path) const;

    // 127.0.0.0/8, ::1 or localhost, with or without a port.
    static bool isLoopbackHost(std::string_view host);
};

}  // namespace bb
