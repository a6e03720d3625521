#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/WindowGeometry.h"

union SDL_Event;

namespace bb {

class Director;
class GLDriverPreload;
class SdlView;
class Screenshot;

// Drawing surface the app asks for before its window exists.
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// The desktop program's life cycle. run() calls applicationDidFinishLaunching once, opens
// the view (unless the app already did) and runs the frame loop: events become touches
// (left mouse, real touch), keys and wheel events in design coordinates; minimising the
// window sends the app to the background and restoring brings it back. F11 switches the
// window between full screen and its plain size (the app never sees that key).
class Application {
public:
    explicit Application(std::string title);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // Override to call setGLContextAttrs before the window is created.
    virtual void initGLContextAttrs() {}
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
    // A native alert on its own, for what stops the program before it has a window; returns
    // once dismissed, false when no alert could be shown.
    static bool showStartupAlert(const std::string& title, const std::string& text);

    // Returns the process exit code.
    int run(const LaunchOptions& options);

    // Opens the window (or, headless with a screenshot to take, the off-screen surface)
    // and attaches its renderer to the director. True when a view exists afterwards or
    // none is needed (headless without pixels).
    bool createView(const std::string& title);
    bool hasView() const { return view_ != nullptr; }
    SdlView* getView() const { return view_.get(); }
    const std::string& getTitle() const { return title_; }
    const LaunchOptions& getLaunchOptions() const { return options_; }
    bool isInBackground() const { return background_; }

    // Windowed runs keep the window's place, size, full screen and maximised state in this file
    // (WindowGeometry): read when the window opens (a --window size wins over the saved one),
    // written when the program ends. Empty (the default): nothing is kept.
    void setWindowStateFile(std::string path) { windowStateFile_ = std::move(path); }
    bool isFullScreen() const;
    void toggleFullScreen();

    // Runs before every frame with that frame's dt, headless and windowed, also while the
    // director is paused (scripted input, simulated clocks). Not called in the background.
    using FrameHook = std::function<void(float dt)>;
    void setFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

private:
    void runHeadless();
    void runWindowed();
    // Handles the waiting events and draws one frame when the director animates; false once the
    // loop should end.
    bool windowedFrame();
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void enterBackground();
    void enterForeground();
    void postTouchAt(TouchPhase phase, Vec2 windowPoint, int touchId = 0);
    void syncTextInput();
    // Asks for the frame about to be drawn to be written to the screenshot file.
    void requestFinalScreenshot();
    // One log line once the first frame is on screen: start-up time is measured against it.
    void noteFrameDrawn();
    std::optional<WindowGeometry> savedWindowGeometry() const;
    // Records the window's place and size while it is neither full screen, maximised nor minimised.
    void notePlainGeometry();
    void saveWindowGeometry();
    // With --frame-times: the frame that began at performance counter `start` and stepped `dt`.
    void noteFrameTime(uint64_t start, float dt);
    void writeFrameTimes() const;
    void shutdown();

    std::string title_;
    LaunchOptions options_;
    std::string windowRenderer_;  // the renderer a window asks for; empty: the first that works
    std::unique_ptr<SdlView> view_;
    // The director of a run; after view_, so it goes first and its textures meet their renderer.
    std::unique_ptr<Director> director_;
    std::shared_ptr<Screenshot> screenshot_;
    // Loads the GL driver while the display is opened; dropped once the window's renderer exists.
    std::unique_ptr<GLDriverPreload> glPreload_;
    FrameHook frameHook_;
    std::string windowStateFile_;
    std::optional<WindowGeometry> plainGeometry_;
    // Full screen done by hand, the window moved and sized to its display: no window manager runs
    // to do it, and SDL's request alone would draw full screen into a window that stays small.
    bool fullScreenByHand_ = false;
    bool quit_ = false;
    bool background_ = false;
    bool eventsStarted_ = false;
    bool videoStarted_ = false;
    bool mouseDown_ = false;
    bool screenshotWritten_ = false;
    bool firstFrameDrawn_ = false;
    std::chrono::steady_clock::time_point runStart_;
    uint64_t loopLast_ = 0;  // performance counter at the last frame's start
    int loopFrames_ = 0;
    double gameSeconds_ = 0;  // the frames' steps so far: the clock an input script waits by
    std::vector<std::pair<double, double>> frameTimes_;  // game seconds at the start, milliseconds
};

}  // namespace bb
