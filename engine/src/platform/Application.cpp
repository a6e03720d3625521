#include "engine/platform/Application.h"

#include <SDL.h>
#include <time.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/SdlScreenshot.h"
#include "engine/platform/SdlView.h"
#include "engine/services/Services.h"
#include "engine/ui/MessageBox.h"
#include "platform/GLDriverPreload.h"
#include "platform/MemoryReport.h"
#include "platform/X11Desktop.h"

namespace bb {
namespace {

Application* gInstance = nullptr;
GLContextAttrs gContextAttrs;

constexpr float kLongestStep = 0.1f;  // after a stall, catch up slowly rather than jump

void applyContextAttrs(const GLContextAttrs& a) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
}

std::vector<ScreenRect> usableScreens() {
    std::vector<ScreenRect> screens;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            screens.push_back({r.x, r.y, r.w, r.h});
    }
    return screens;
}

constexpr Uint32 kNotPlain = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;

// Mesa's GL on a display without direct rendering rasterises in software too, but brings its shader
// compiler (about 70 MB resident, the longest part of the start) and fills more slowly than SDL's
// own software renderer.
std::string rendererFor(const DisplayProbe& display) {
    if (!display.onlySoftwareGL()) return {};
    logInfo("the display has no direct rendering: drawing with the software renderer");
    return "software";
}

EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

// A line for whoever watches the program's memory, when it asked (see MemoryReport.h).
void reportMemoryIfAsked() {
    if (memoryreport::takeRequest()) logInfo("%s", memoryreport::line().c_str());
}

// Native alerts go over the game window (modal: the frame loop waits while one is up).
void installMessageBox(SDL_Window* window) {
    MessageBox::setPresenter([window](const std::string& title, const std::string& text) {
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window) == 0;
    });
}

// Milliseconds since the kernel started this process, so the figure includes loading the
// program and its libraries; before, the time since `fallback`.
double millisecondsSinceProcessStart(std::chrono::steady_clock::time_point fallback) {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t name = text.rfind(')');
    timespec now{};
    const long ticks = sysconf(_SC_CLK_TCK);
    if (name != std::string::npos && ticks > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        std::istringstream fields(text.substr(name + 1));
        std::string field;
        for (int i = 3; i <= 22 && fields >> field; ++i) {  // field 22: start, in ticks after boot
            if (i < 22) continue;
            const double startMs = std::strtod(field.c_str(), nullptr) * 1000.0 / double(ticks);
            const double nowMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
            if (nowMs >= startMs) return nowMs - startMs;
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - fallback).count();
}

}  // namespace

Application::Application(std::string title) : title_(std::move(title)) { gInstance = this; }

Application::~Application() {
    if (director_) Director::destroyInstance();
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() { return gInstance; }
void Application::setGLContextAttrs(const GLContextAttrs& attrs) { gContextAttrs = attrs; }
GLContextAttrs Application::getGLContextAttrs() { return gContextAttrs; }

bool Application::showStartupAlert(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) == 0;
}

int Application::run(const LaunchOptions& options) {
    Director::adoptInstance(director_);
    options_ = options;
    runStart_ = std::chrono::steady_clock::now();
    firstFrameDrawn_ = false;
    quit_ = false;
    screenshotWritten_ = false;
    if (!options_.dataDir.empty()) FileUtils::getInstance()->setWritablePath(options_.dataDir);
    if (!options_.headless) {
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // Events first: starting them joins the session bus (a library load, maybe a helper
        // process), which would wait for the driver's loading. Video then connects to the display
        // while the driver loads.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            logError("cannot start events: %s", SDL_GetError());
            return 1;
        }
        eventsStarted_ = true;
        // A renderer named on the command line wins; else the display is asked, and the probe kept
        // until video has its own connection (see DisplayProbe).
        std::optional<DisplayProbe> display;
        if (options_.renderer.empty()) display.emplace();
        windowRenderer_ = display ? rendererFor(*display) : options_.renderer;
        if (windowRenderer_ != "software") glPreload_ = std::make_unique<GLDriverPreload>();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logError("cannot start video: %s", SDL_GetError());
            shutdown();
            return 1;
        }
        videoStarted_ = true;
        SDL_StopTextInput();  // on only while a text field wants it
    }
    initGLContextAttrs();
    memoryreport::listenForSignal();
    Director::getInstance()->setAnimationInterval(1.0f / 60.0f);
    if (!applicationDidFinishLaunching()) {
        logError("launch failed");
        shutdown();
        return 1;
    }
    if (!hasView() && !createView(title_)) {
        shutdown();
        return 1;
    }
    if (options_.headless) {
        runHeadless();
    } else {
        runWindowed();
#ifdef __EMSCRIPTEN__
        return 0;  // the browser runs the frames from here on; shutdown() comes when they end
#endif
    }
    const bool wantedShot = !options_.screenshot.empty();
    shutdown();
    return wantedShot && !screenshotWritten_ ? 1 : 0;
}

bool Application::createView(const std::string& title) {
    if (view_) {
        view_->setTitle(title);
        return true;
    }
    title_ = title;
    const Size design = Director::getInstance()->getWinSize();
    if (options_.headless) {
        if (options_.screenshot.empty() && !options_.offscreen) return true;  // nothing to draw for
        const Size pixels = options_.window.width > 0 ? options_.window : design;
        view_ = SdlView::createOffscreen(pixels, options_.renderer);
    } else {
        applyContextAttrs(gContextAttrs);
        const std::optional<WindowGeometry> saved = savedWindowGeometry();
        const Size points = options_.window.width > 0 ? options_.window
                            : saved                   ? Size(float(saved->width), float(saved->height))
                                                      : SdlView::defaultWindowSize(design);
        std::optional<std::pair<int, int>> topLeft;
        if (saved && !saved->centred) topLeft = std::pair{saved->x, saved->y};
        view_ = SdlView::createWindow(title, points, windowRenderer_, topLeft);
        if (!view_ && windowRenderer_ != options_.renderer)  // only preferred: the usual order then
            view_ = SdlView::createWindow(title, points, options_.renderer, topLeft);
        // A size asked for on the command line means a plain window of that size this time.
        const bool keepSavedState = saved && options_.window.width <= 0;
        if (view_) {
            notePlainGeometry();
            if (keepSavedState && saved->maximized) SDL_MaximizeWindow(view_->getWindow());
            if (keepSavedState && saved->fullScreen) toggleFullScreen();
        }
    }
    glPreload_.reset();  // the renderer holds what it took
    if (!view_) return false;
    if (!options_.headless) installMessageBox(view_->getWindow());
    Director::getInstance()->setRenderer(&view_->getRenderer());
    screenshot_ = std::make_shared<SdlScreenshot>(view_->getRenderer());
    Services::setScreenshot(screenshot_);
    return true;
}

std::optional<WindowGeometry> Application::savedWindowGeometry() const {
    if (windowStateFile_.empty()) return std::nullopt;
    const std::optional<WindowGeometry> saved = WindowGeometry::load(windowStateFile_);
    if (!saved) return std::nullopt;
    return saved->fittedTo(usableScreens());
}

void Application::notePlainGeometry() {
    SDL_Window* window = view_ && !view_->isOffscreen() ? view_->getWindow() : nullptr;
    if (!window || fullScreenByHand_ || (SDL_GetWindowFlags(window) & kNotPlain)) return;
    WindowGeometry g;
    SDL_GetWindowPosition(window, &g.x, &g.y);
    // A window manager places a new window by the corner of its frame, while SDL reports where the
    // inside is: keeping the frame's corner reopens the window where it was, not a title bar lower.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        g.x -= left;
        g.y -= top;
    }
    SDL_GetWindowSize(window, &g.width, &g.height);
    plainGeometry_ = g;
}

void Application::saveWindowGeometry() {
    SDL_Window* window = view_ && !view_->isOffscreen() ? view_->getWindow() : nullptr;
    if (windowStateFile_.empty() || !window) return;
    notePlainGeometry();
    if (!plainGeometry_) return;
    WindowGeometry g = *plainGeometry_;
    const Uint32 flags = SDL_GetWindowFlags(window);
    g.fullScreen = isFullScreen();
    g.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    if (!g.save(windowStateFile_))
        logWarn("window: cannot keep the window's place in %s", windowStateFile_.c_str());
}

bool Application::isFullScreen() const {
    SDL_Window* window = view_ && !view_->isOffscreen() ? view_->getWindow() : nullptr;
    return window && (fullScreenByHand_ || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0);
}

// The desktop's own resolution: no mode switch, the letterbox fills the rest.
void Application::toggleFullScreen() {
    SDL_Window* window = view_ && !view_->isOffscreen() ? view_->getWindow() : nullptr;
    if (!window) return;
    notePlainGeometry();
    if (fullScreenByHand_) {
        fullScreenByHand_ = false;
        if (plainGeometry_) {
            SDL_SetWindowSize(window, plainGeometry_->width, plainGeometry_->height);
            SDL_SetWindowPosition(window, plainGeometry_->x, plainGeometry_->y);
        }
        return;
    }
    SDL_Rect display{};
    if (!isFullScreen() && !windowManagerRuns(window) &&
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) == 0) {
        fullScreenByHand_ = true;
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
        return;
    }
    if (SDL_SetWindowFullscreen(window, isFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        logWarn("window: cannot switch full screen: %s", SDL_GetError());
}

void Application::requestFinalScreenshot() {
    if (options_.screenshot.empty() || !view_) return;
    const std::string path = std::filesystem::absolute(options_.screenshot).string();
    view_->getRenderer().captureNextFrame([this, path](const Image& output, const Rect& viewport) {
        screenshotWritten_ = SdlScreenshot::saveDesignArea(output, viewport, path);
        if (screenshotWritten_) logInfo("screenshot written to %s", path.c_str());
    });
}

// Exact frame steps, as fast as the machine allows: runs are repeatable. frames 0 runs until
// something ends the director (a script, a quit).
void Application::runHeadless() {
    Director* director = Director::getInstance();
    const float dt = director->getAnimationInterval();
    for (int frame = 0; (options_.frames == 0 || frame < options_.frames) && !director->isEnding(); ++frame) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (frame + 1 == options_.frames) requestFinalScreenshot();
        if (frameHook_) frameHook_(dt);
        director->step(dt);
        noteFrameDrawn();
        reportMemoryIfAsked();
        noteFrameTime(start, dt);
    }
}

void Application::noteFrameDrawn() {
    if (firstFrameDrawn_ || !view_) return;
    firstFrameDrawn_ = true;
    logInfo("first frame drawn, %.0f ms after the process started", millisecondsSinceProcessStart(runStart_));
}

void Application::runWindowed() {
    loopLast_ = SDL_GetPerformanceCounter();
    loopFrames_ = 0;
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one frame per animation frame, and run() returns while the game goes
    // on. When the game ends, the loop stops and the program shuts down like the desktop one.
    emscripten_set_main_loop_arg(
        [](void* app) {
            auto* self = static_cast<Application*>(app);
            if (self->windowedFrame()) return;
            emscripten_cancel_main_loop();
            self->shutdown();
        },
        this, 0, 0);
#else
    Director* director = Director::getInstance();
    // A window keeps showing its last frame: a screen where nothing moves costs no drawing.
    director->setSkipUnchangedFrames(true);
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    while (windowedFrame()) {
        if (!director->isAnimating()) {
            // In the background: wait for the window to come back without spinning.
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 100)) handleEvent(event);
            loopLast_ = SDL_GetPerformanceCounter();
            continue;
        }
        const double spent = double(SDL_GetPerformanceCounter() - loopLast_) / ticksPerSecond;
        const double wait = director->getAnimationInterval() - spent;
        if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
    }
#endif
}

bool Application::windowedFrame() {
    Director* director = Director::getInstance();
    if (quit_ || director->isEnding()) return false;
    const Uint64 start = SDL_GetPerformanceCounter();
    syncTextInput();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    if (quit_) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (!director->isAnimating()) {
        loopLast_ = now;
        return true;
    }
    const float dt =
        std::min(kLongestStep, float(double(now - loopLast_) / double(SDL_GetPerformanceFrequency())));
    loopLast_ = now;
    if (options_.frames > 0 && loopFrames_ + 1 == options_.frames) requestFinalScreenshot();
    if (frameHook_) frameHook_(dt);
    director->step(dt);
    noteFrameDrawn();
    reportMemoryIfAsked();
    noteFrameTime(start, dt);
    return !(options_.frames > 0 && ++loopFrames_ >= options_.frames);
}

// Kept in memory and written once at the end, so the measuring costs the frames nothing.
void Application::noteFrameTime(uint64_t start, float dt) {
    if (options_.frameTimes.empty()) return;
    const double ms =
        double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
    frameTimes_.emplace_back(gameSeconds_, ms);
    gameSeconds_ += dt;
}

void Application::writeFrameTimes() const {
    if (options_.frameTimes.empty()) return;
    std::ofstream out(options_.frameTimes, std::ios::trunc);
    out << "# game_seconds frame_ms\n";
    char line[64];
    for (const auto& [at, ms] : frameTimes_) {
        std::snprintf(line, sizeof line, "%.4f %.3f\n", at, ms);
        out << line;
    }
    out.flush();
    if (!out)
        logWarn("cannot write the frame times to %s", options_.frameTimes.c_str());
    else
        logInfo("frame times of %zu frames written to %s", frameTimes_.size(), options_.frameTimes.c_str());
}

void Application::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_APP_DIDENTERBACKGROUND: enterBackground(); break;
        case SDL_APP_WILLENTERFOREGROUND: enterForeground(); break;
        case SDL_WINDOWEVENT: handleWindowEvent(e); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            postTouchAt(TouchPhase::Began, {float(e.button.x), float(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            postTouchAt(TouchPhase::Moved, {float(e.motion.x), float(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            postTouchAt(TouchPhase::Ended, {float(e.button.x), float(e.button.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            if (view_ && view_->getWindow()) SDL_GetWindowSize(view_->getWindow(), &w, &h);
            const Vec2 point{e.tfinger.x * float(w), e.tfinger.y * float(h)};
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            // The dispatcher keeps to one touch at a time by id; ids above the mouse's own.
            postTouchAt(phase, point, 1 + int(e.tfinger.fingerId & 0xffff));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) {
                if (e.type == SDL_KEYDOWN) toggleFullScreen();
                break;
            }
            dispatcher().postKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT: dispatcher().postText(e.text.text); break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // Notches, positive when the wheel turns away from the user.
            const float notches =
                e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            if (view_) dispatcher().postWheel(view_->windowToDesign({float(x), float(y)}), notches);
            break;
        }
        default: break;
    }
}

void Application::handleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
        case SDL_WINDOWEVENT_MOVED: notePlainGeometry(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            notePlainGeometry();
            Director::getInstance()->invalidateFrame();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED: Director::getInstance()->invalidateFrame(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            Director::getInstance()->invalidateFrame();
            enterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A mouse drag that leaves with the focus would otherwise never end.
            if (mouseDown_) {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                postTouchAt(TouchPhase::Cancelled, {float(x), float(y)});
                mouseDown_ = false;
            }
            break;
        default: break;
    }
}

void Application::postTouchAt(TouchPhase phase, Vec2 windowPoint, int touchId) {
    if (!view_) return;
    dispatcher().postTouch(phase, view_->windowToDesign(windowPoint), touchId);
}

void Application::syncTextInput() {
    const bool wanted = dispatcher().isTextInputWanted();
    if (wanted == bool(SDL_IsTextInputActive())) return;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void Application::enterBackground() {
    if (background_) return;
    background_ = true;
    Director::getInstance()->stopAnimation();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!background_) return;
    background_ = false;
    Director::getInstance()->startAnimation();
    applicationWillEnterForeground();
}

void Application::shutdown() {
    writeFrameTimes();
    // Scenes and textures go first, while the renderer they were drawn with still exists.
    Director::destroyInstance();
    MessageBox::setPresenter(nullptr);  // it points at the window
    if (screenshot_) Services::setScreenshot(nullptr);
    screenshot_.reset();
    saveWindowGeometry();
    view_.reset();
    plainGeometry_.reset();
    fullScreenByHand_ = false;
    glPreload_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    videoStarted_ = false;
    eventsStarted_ = false;
}

}  // namespace bb
