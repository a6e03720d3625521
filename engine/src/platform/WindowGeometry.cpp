/*
 * Reads, writes and adjusts the remembered position and size of the window. Loading accepts a
 * small JSON file only if its values are in range, and otherwise returns nothing so that the
 * caller can use a default. Fitting is a separate step that adapts a geometry to the screens
 * present now and returns a changed copy.
 */
#include "engine/platform/WindowGeometry.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/services/Paths.h"

namespace bb {
namespace {

constexpr int kFarthest = 1 << 16;      // no desktop reaches further from its origin
constexpr int kGrip = 48;               // how much of the title bar must be on a screen to reach it
constexpr size_t kMaxFileBytes = 4096;  // the file the game writes is under 100 bytes

// False when the key is absent, not an int or out of range. An out-of-range value has already been
// written to out by then, so the caller must discard it on false, as parse does.
bool readInt(const rapidjson::Value& doc, const char* key, int low, int high, int& out) {
    const auto it = doc.FindMember(key);
    if (it == doc.MemberEnd() || !it->value.IsInt()) return false;
    out = it->value.GetInt();
    return out >= low && out <= high;
}

bool readBool(const rapidjson::Value& doc, const char* key, bool& out) {
    const auto it = doc.FindMember(key);
    if (it == doc.MemberEnd()) return true;  // older files may lack it
    // A flag that is present but not a boolean rejects the whole geometry, while an absent one
    // leaves out at its default.
    if (!it->value.IsBool()) return false;
    out = it->value.GetBool();
    return true;
}

}  // namespace

std::optional<WindowGeometry> WindowGeometry::parse(std::string_view json) {
    rapidjson::Document doc;
    // Iterative: a hostile file nested a million deep must not run the parser off the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    WindowGeometry g;
    const bool ok = readInt(doc, "x", -kFarthest, kFarthest, g.x) &&
                    readInt(doc, "y", -kFarthest, kFarthest, g.y) &&
                    readInt(doc, "width", kMinSide, kMaxSide, g.width) &&
                    readInt(doc, "height", kMinSide, kMaxSide, g.height) &&
                    readBool(doc, "fullScreen", g.fullScreen) && readBool(doc, "maximized", g.maximized);
    if (!ok) return std::nullopt;
    return g;
}

std::optional<WindowGeometry> WindowGeometry::load(const std::string& path) {
    const SmallFile file = FileUtils::readSmallFile(path, kMaxFileBytes);
    // A missing file is an ordinary case and gives no warning, unlike one that cannot be read or
    // parsed.
    if (file.missing) return std::nullopt;
    if (!file.fault.empty()) {
        logWarn("window: cannot read %s (%s); the window opens at its default size", path.c_str(),
                file.fault.c_str());
        return std::nullopt;
    }
    auto g = parse(file.text);
    if (!g)
        logWarn("window: %s is not a window geometry; the window opens at its default size", path.c_str());
    return g;
}

// The keys are the ones parse looks up, so a change here needs the same change there.
std::string WindowGeometry::toJson() const {
    return formatString(
        "{\"x\": %d, \"y\": %d, \"width\": %d, \"height\": %d, \"fullScreen\": %s, \"maximized\": %s}\n", x,
        y, width, height, fullScreen ? "true" : "false", maximized ? "true" : "false");
}

bool WindowGeometry::save(const std::string& path) const { return Paths::writePrivateFile(path, toJson()); }

WindowGeometry WindowGeometry::fittedTo(const std::vector<ScreenRect>& screens) const {
    WindowGeometry g = *this;
    g.centred = false;
    if (screens.empty()) return g;
    const ScreenRect* home = nullptr;
    for (const ScreenRect& s : screens) {
        const int left = std::max(g.x, s.x), right = std::min(g.x + g.width, s.x + s.w);
        // The top edge must lie on the screen with room for the grip below it, and enough width
        // must overlap. On a 1920 by 1080 screen at 0, 0 the top may be 0 to 1032; a window at x =
        // 1880 shows only 40 pixels and does not count.
        if (g.y >= s.y && g.y <= s.y + s.h - kGrip && right - left >= kGrip) {
            home = &s;
            break;
        }
    }
    // No screen shows enough of the title bar, so the first one is used. The old x and y stay in
    // the result; centred tells the caller not to go by them.
    if (!home) {
        home = &screens.front();
        g.centred = true;
    }
    // The minimum side wins over the screen: on a screen smaller than kMinSide the window keeps
    // kMinSide.
    g.width = std::clamp(std::min(g.width, home->w), kMinSide, kMaxSide);
    g.height = std::clamp(std::min(g.height, home->h), kMinSide, kMaxSide);
    return g;
}

}  // namespace bb
