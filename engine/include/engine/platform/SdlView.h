#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Math.h"
#include "engine/platform/SdlRenderer.h"

struct SDL_Window;
struct SDL_Surface;

namespace bb {

// What the director draws into: a desktop window, or an off-screen surface for headless
// runs that need pixels. Renderer choice: the named driver, else opengl, opengles2, and
// the software renderer as the last resort.
class SdlView {
public:
    // Below this a portrait game shows nothing anyone could play (and a window can be dragged to it).
    static constexpr int kMinWindowWidth = 180, kMinWindowHeight = 320;

    // A resizable, high-DPI aware window of `points` size (window coordinates), centred on the
    // main screen unless a top-left corner in screen coordinates is given.
    static std::unique_ptr<SdlView> createWindow(const std::string& title, Size points,
                                                 const std::string& driver = {},
                                                 std::optional<std::pair<int, int>> topLeft = {});
    // Off-screen output of `pixels` size: the offscreen video driver with GL over EGL,
    // else a software renderer on a memory surface.
    static std::unique_ptr<SdlView> createOffscreen(Size pixels, const std::string& driver = {});
    // A window size that shows the design size as large as fits on the main screen.
    static Size defaultWindowSize(Size design);

    ~SdlView();
    SdlView(const SdlView&) = delete;
    SdlView& operator=(const SdlView&) = delete;

    SdlRenderer& getRenderer() { return *renderer_; }
    SDL_Window* getWindow() const { return window_; }
    uint32_t getWindowId() const;
    bool isOffscreen() const { return offscreen_; }
    void setTitle(const std::string& title);
    // Window coordinates (points, origin top-left) to design coordinates.
    Vec2 windowToDesign(Vec2 point) const;
    // The inverse: a design point in window coordinates (points, y down).
    Vec2 designToWindow(Vec2 point) const;

private:
    SdlView() = default;
    bool initRenderer(const std::string& driver);
    // Output pixels per window point, per axis (high-density screens have more than one).
    Vec2 pixelsPerPoint() const;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    struct SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool offscreen_ = false;
};

}  // namespace bb
