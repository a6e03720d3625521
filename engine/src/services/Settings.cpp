/*
 * Builds the game's settings from defaults, a JSON file and environment variables, and turns them
 * back into JSON or a log line. One table, kFields, drives all of it: parsing looks up rows by
 * group and key, the environment pass walks the rows by variable name, and describe() and toJson()
 * print them in table order. load() runs the steps in the order that matters: file, environment,
 * then the check that keeps plain http to loopback hosts. Bad input is logged and skipped, so
 * loading always ends with usable values.
 */
#include "engine/services/Settings.h"

#include <arpa/inet.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/services/Paths.h"

namespace bb {
namespace {

constexpr size_t kMaxFileBytes = 1 << 20;  // a settings file is a few hundred bytes

// One row per setting: where it sits in the file, which variable overrides it, and the member.
struct Field {
    const char* group;  // nullptr: a top-level key
    const char* key;
    const char* env;
    bool secret;
    std::string* (*text)(Settings&);  // exactly one of text / flag is set
    bool* (*flag)(Settings&);
};

// Rows of one group must stay next to each other, because toJson() opens a new object each time
// the group changes. A row needs exactly one accessor, with nullptr for the other.
const Field kFields[] = {
    {"backend", "host", "BEARBRAWL_BACKEND_HOST", false, [](Settings& s) { return &s.backend.host; },
     nullptr},
    {"backend", "scheme", "BEARBRAWL_BACKEND_SCHEME", false, [](Settings& s) { return &s.backend.scheme; },
     nullptr},
    {"backend", "applicationKey", "BEARBRAWL_APPLICATION_KEY", true,
     [](Settings& s) { return &s.backend.applicationKey; }, nullptr},
    {"backend", "clientKey", "BEARBRAWL_CLIENT_KEY", true, [](Settings& s) { return &s.backend.clientKey; },
     nullptr},
    {"links", "storeLink", "BEARBRAWL_LINK_STORE", false, [](Settings& s) { return &s.links.storeLink; },
     nullptr},
    {"links", "blog", "BEARBRAWL_LINK_BLOG", false, [](Settings& s) { return &s.links.blog; }, nullptr},
    {"links", "stickers", "BEARBRAWL_LINK_STICKERS", false, [](Settings& s) { return &s.links.stickers; },
     nullptr},
    {"links", "goods", "BEARBRAWL_LINK_GOODS", false, [](Settings& s) { return &s.links.goods; }, nullptr},
    {"links", "credit1", "BEARBRAWL_LINK_CREDIT1", false, [](Settings& s) { return &s.links.credit1; },
     nullptr},
    {"links", "credit2", "BEARBRAWL_LINK_CREDIT2", false, [](Settings& s) { return &s.links.credit2; },
     nullptr},
    {"links", "shareCompose", "BEARBRAWL_LINK_SHARE_COMPOSE", false,
     [](Settings& s) { return &s.links.shareCompose; }, nullptr},
    {nullptr, "presentCode", "BEARBRAWL_PRESENT_CODE", true, [](Settings& s) { return &s.presentCode; },
     nullptr},
    {nullptr, "language", "BEARBRAWL_LANGUAGE", false, [](Settings& s) { return &s.language; }, nullptr},
    {"ads", "enabled", "BEARBRAWL_ADS_ENABLED", false, nullptr, [](Settings& s) { return &s.ads.enabled; }},
    {"ads", "home", "BEARBRAWL_AD_HOME", false, [](Settings& s) { return &s.ads.home; }, nullptr},
    {"ads", "rewarded", "BEARBRAWL_AD_REWARDED", false, [](Settings& s) { return &s.ads.rewarded; }, nullptr},
    {"ads", "next_level", "BEARBRAWL_AD_NEXT_LEVEL", false, [](Settings& s) { return &s.ads.nextLevel; },
     nullptr},
};

// A group used in kFields has to be listed here as well, or the parser reports it as an unknown
// key and skips all its members.
constexpr const char* kGroups[] = {"backend", "links", "ads"};

// The accessors only locate a member; reading through them leaves the settings unchanged.
const std::string& textOf(const Field& f, const Settings& s) { return *f.text(const_cast<Settings&>(s)); }
bool flagOf(const Field& f, const Settings& s) { return *f.flag(const_cast<Settings&>(s)); }

// Gives "backend.host" for a grouped row and plain "language" for a top-level one.
std::string dottedName(const Field& f) { return f.group ? std::string(f.group) + "." + f.key : f.key; }

// A null group matches only top-level rows, so "host" outside "backend" is not found.
const Field* findField(const char* group, std::string_view key) {
    for (const Field& f : kFields) {
        const bool sameGroup = group ? (f.group && std::strcmp(f.group, group) == 0) : f.group == nullptr;
        if (sameGroup && key == f.key) return &f;
    }
    return nullptr;
}

// Returns the table's own pointer rather than the caller's view, so the result is null-terminated
// and stays valid.
const char* findGroup(std::string_view name) {
    for (const char* g : kGroups)
        if (name == g) return g;
    return nullptr;
}

// Changes only ASCII letters and does not depend on the locale.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Case does not matter: "ON" gives true. Any other word, the empty one included, gives no value,
// so the caller can keep the old setting.
std::optional<bool> parseSwitch(std::string_view text) {
    const std::string word = lower(text);
    if (word == "1" || word == "true" || word == "yes" || word == "on") return true;
    if (word == "0" || word == "false" || word == "no" || word == "off") return false;
    return std::nullopt;
}

// A value of the file; the member name is logged, never the value.
void applyValue(Settings& s, const Field& f, const rapidjson::Value& value, const std::string& source) {
    // A value of the wrong type leaves the member as it was; the string "true" is not accepted for
    // a flag here, unlike in the environment.
    if (f.flag) {
        if (value.IsBool())
            *f.flag(s) = value.GetBool();
        else
            logWarn("settings: %s: \"%s\" should be true or false; ignored", source.c_str(),
                    dottedName(f).c_str());
        return;
    }
    if (value.IsString())
        *f.text(s) = std::string(value.GetString(), value.GetStringLength());
    else
        logWarn("settings: %s: \"%s\" should be a string; ignored", source.c_str(), dottedName(f).c_str());
}

// Goes at most one level down: group names are looked up only while group is null, so a "links"
// object inside "backend" counts as an unknown key. Members are applied in file order, so the last
// of two equal keys wins.
void applyMembers(Settings& s, const char* group, const rapidjson::Value& object, const std::string& source) {
    for (const auto& member : object.GetObject()) {
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        if (const char* inner = group ? nullptr : findGroup(name)) {
            if (member.value.IsObject())
                applyMembers(s, inner, member.value, source);
            else
                logWarn("settings: %s: \"%s\" should be an object; ignored", source.c_str(), inner);
            continue;
        }
        if (const Field* f = findField(group, name)) {
            applyValue(s, *f, member.value, source);
            continue;
        }
        const std::string where = group ? std::string(group) + "." + std::string(name) : std::string(name);
        logWarn("settings: %s: unknown key \"%s\" ignored", source.c_str(), where.c_str());
    }
}

// Judges the text alone, without a name lookup, so another name that resolves to this machine is
// refused.
bool hostIsLoopbackAddress(const std::string& name) {
    if (lower(name) == "localhost" || lower(name) == "localhost.") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, name.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool isPort(std::string_view text) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

Settings Settings::load(const std::string& path, const Environment& env) {
    Settings settings;
    const SmallFile file = FileUtils::readSmallFile(path, kMaxFileBytes);
    if (file.missing)
        logInfo("settings: %s not found; using defaults", path.c_str());
    else if (!file.fault.empty())
        logWarn("settings: cannot read %s (%s); using defaults", path.c_str(), file.fault.c_str());
    else
        settings.parse(file.text, path);
    // The environment comes after the file so that it overrides it. The scheme check must follow
    // both, since either may change the scheme or the host it judges.
    settings.applyEnvironment(env);
    settings.enforceSecureScheme();
    logInfo("settings: %s", settings.describe().c_str());
    return settings;
}

// Applies the file on top of the current values; keys it lacks keep theirs. False means nothing
// was changed, while true may still mean that single members were skipped with a warning.
bool Settings::parse(std::string_view json, const std::string& source) {
    rapidjson::Document doc;
    // Iterative: a deeply nested file must not run the parser off the end of the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        logWarn("settings: %s is not valid JSON (%s at byte %zu); using defaults", source.c_str(),
                rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return false;
    }
    if (!doc.IsObject()) {
        logWarn("settings: %s does not hold a JSON object; using defaults", source.c_str());
        return false;
    }
    applyMembers(*this, nullptr, doc, source);
    return true;
}

void Settings::applyEnvironment(const Environment& env) {
    for (const Field& f : kFields) {
        const auto value = env.get(f.env);
        // Only an absent variable is skipped. One that is present but empty clears a text setting,
        // while for a flag it is refused with a warning.
        if (!value) continue;
        if (f.text) {
            *f.text(*this) = *value;
        } else if (const auto on = parseSwitch(*value)) {
            *f.flag(*this) = *on;
        } else {
            logWarn("settings: %s should be true or false; ignored", f.env);
        }
    }
}

// Leaves the scheme as lower-case "http" or "https". "HTTP" with host "localhost:8080" becomes
// "http"; with host "example.org", or with a scheme such as "ftp", the result is "https".
void Settings::enforceSecureScheme() {
    const std::string scheme = lower(backend.scheme);
    if (scheme == "https") {
        backend.scheme = scheme;
        return;
    }
    if (scheme == "http" && isLoopbackHost(backend.host)) {
        backend.scheme = scheme;
        return;
    }
    if (scheme == "http")
        logWarn("settings: plain http is allowed only for a loopback backend host; using https for \"%s\"",
                backend.host.c_str());
    else
        logWarn("settings: backend scheme \"%s\" is neither http nor https; using https",
                backend.scheme.c_str());
    backend.scheme = "https";
}

// Accepts a host with or without a port; malformed text counts as not loopback. The HTTP client's
// redirect check relies on it too, so a change here also changes which plain http redirects are
// followed.
bool Settings::isLoopbackHost(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {  // [v6] or [v6]:port
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && (rest.front() != ':' || !isPort(rest.substr(1)))) return false;
        // For "[::1]:8080" close is 4, so this takes the three characters "::1" and leaves the
        // brackets out.
        return hostIsLoopbackAddress(std::string(host.substr(1, close - 1)));
    }
    // Two different colon positions mean an IPv6 address without brackets, where no port can be
    // told apart. With no colon both searches give npos, and the text is handled below as a plain
    // host.
    if (host.find(':') != host.rfind(':')) return hostIsLoopbackAddress(std::string(host));  // bare v6
    const size_t colon = host.find(':');
    if (colon != std::string_view::npos && !isPort(host.substr(colon + 1))) return false;
    return hostIsLoopbackAddress(std::string(host.substr(0, colon)));
}

// load() logs this text, so a row holding a key or code must be marked secret: it then shows only
// as "(set)" or "(empty)".
std::string Settings::describe() const {
    std::string out;
    for (const Field& f : kFields) {
        if (!out.empty()) out += ' ';
        out += dottedName(f) + "=";
        if (f.flag)
            out += flagOf(f, *this) ? "true" : "false";
        else if (f.secret)
            out += textOf(f, *this).empty() ? "(empty)" : "(set)";
        else
            out += "\"" + textOf(f, *this) + "\"";
    }
    return out;
}

// Writes the secret rows in full, so unlike describe() this text must not go to the log.
std::string Settings::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    const char* openGroup = nullptr;
    for (const Field& f : kFields) {
        // The previous group is closed before anything of the next row is written. After the last
        // "links" row, "presentCode" has no group: the object ends here and the key lands at the
        // top level.
        if (openGroup && f.group != openGroup) writer.EndObject();
        if (f.group && f.group != openGroup) {
            writer.Key(f.group);
            writer.StartObject();
        }
        openGroup = f.group;
        writer.Key(f.key);
        if (f.flag)
            writer.Bool(flagOf(f, *this));
        else
            writer.String(textOf(f, *this).data(), static_cast<rapidjson::SizeType>(textOf(f, *this).size()));
    }
    // The loop closes a group only on meeting a row outside it, so one that runs to the end of the
    // table, as "ads" does, is closed here.
    if (openGroup) writer.EndObject();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool Settings::save(const std::string& path) const { return Paths::writePrivateFile(path, toJson()); }

}  // namespace bb
