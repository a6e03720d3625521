#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

// A rectangle on the desktop, in screen coordinates (origin top-left).
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where the desktop window was and how large, kept between runs in a small JSON file of its own:
//   {"x": 120, "y": 80, "width": 540, "height": 960, "fullScreen": false, "maximized": false}
// The size and position are those of the plain window, also while it is maximised or full screen,
// so leaving either state later returns to them.
struct WindowGeometry {
    int x = 0, y = 0;
    int width = 0, height = 0;  // points
    bool fullScreen = false;
    bool maximized = false;
    bool centred = false;  // not saved: fittedTo found no screen for the position

    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 16384;

    // Nothing when the file is missing or is not a geometry (every number present and in range).
    static std::optional<WindowGeometry> parse(std::string_view json);
    static std::optional<WindowGeometry> load(const std::string& path);
    std::string toJson() const;
    // Replaces the file in one step, readable by the owner only.
    bool save(const std::string& path) const;

    // The window moved onto the screens it has now: shrunk to the screen it is on, and back to
    // the centre of the first screen when its title bar would be on none (a screen unplugged since).
    WindowGeometry fittedTo(const std::vector<ScreenRect>& screens) const;

    bool operator==(const WindowGeometry&) const = default;
};

}  // namespace bb
