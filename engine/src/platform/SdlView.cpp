#include "engine/platform/SdlView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <stdlib.h>
#endif

#include "engine/base/Log.h"

namespace bb {
namespace {

std::vector<std::string> driverOrder(const std::string& requested) {
    if (!requested.empty()) return {requested};
    return {"opengl", "opengles2", "software"};
}

int driverIndex(const std::string& name) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
}

// Video and the GL driver stay loaded for the rest of the process once a view has used
// them: reloading costs a noticeable pause per view, and unloading Mesa's driver strands
// memory it still owns.
// Mesa's software rasteriser starts a thread per core and wakes every one of them for each
// flush, and a frame flushes at every render-target switch: past a few threads the waking costs
// more than the extra threads fill. A value the user set wins.
void capSoftwareRasteriserThreads() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    constexpr int kMost = 4;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int available = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : kMost;
    setenv("LP_NUM_THREADS", std::to_string(std::clamp(available, 1, kMost)).c_str(), 0);
#endif
}

// withGl: also keep the GL library loaded (not for a software renderer's window, which needs none).
bool retainVideo(const char* forcedDriver, bool withGl = true) {
    static bool retained = false;
    if (retained) return true;
    capSoftwareRasteriserThreads();
    if (forcedDriver && !SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logWarn("cannot start video: %s", SDL_GetError());
        return false;
    }
    if (withGl && SDL_GL_LoadLibrary(nullptr) != 0) logInfo("no GL library: %s", SDL_GetError());
    retained = true;
    return true;
}

}  // namespace

Size SdlView::defaultWindowSize(Size design) {
    SDL_Rect usable{0, 0, 0, 0};
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0)
        return design;
    // Leave room for the title bar and panels.
    const float fit = std::min(0.9f * float(usable.w) / design.width, 0.9f * float(usable.h) / design.height);
    const float k = std::min(1.0f, fit);
    return Size(std::floor(design.width * k), std::floor(design.height * k));
}

std::unique_ptr<SdlView> SdlView::createWindow(const std::string& title, Size points,
                                               const std::string& driver,
                                               std::optional<std::pair<int, int>> topLeft) {
    if (!retainVideo(nullptr, driver != "software")) return nullptr;
    std::unique_ptr<SdlView> view(new SdlView());
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (driver == "software" ? 0 : SDL_WINDOW_OPENGL);
    const int x = topLeft ? topLeft->first : int(SDL_WINDOWPOS_CENTERED);
    const int y = topLeft ? topLeft->second : int(SDL_WINDOWPOS_CENTERED);
    view->window_ = SDL_CreateWindow(title.c_str(), x, y, int(points.width), int(points.height), flags);
    if (!view->window_) {
        logError("cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(view->window_, kMinWindowWidth, kMinWindowHeight);
    if (!view->initRenderer(driver)) return nullptr;
    return view;
}

std::unique_ptr<SdlView> SdlView::createOffscreen(Size pixels, const std::string& driver) {
    std::unique_ptr<SdlView> view(new SdlView());
    view->offscreen_ = true;
    const int w = std::max(1, int(pixels.width)), h = std::max(1, int(pixels.height));
    if (driver != "software" && retainVideo("offscreen")) {
        view->window_ = SDL_CreateWindow("offscreen", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (view->window_ && view->initRenderer(driver.empty() ? std::string() : driver)) {
            view->renderer_->setSyncEachFrame(true);
            return view;
        }
        if (!driver.empty()) return nullptr;
        if (view->window_) SDL_DestroyWindow(view->window_);
        view->window_ = nullptr;
    }
    // The last resort needs no video at all: a software renderer on a memory surface.
    view->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (view->surface_) view->sdlRenderer_ = SDL_CreateSoftwareRenderer(view->surface_);
    if (!view->sdlRenderer_) {
        logError("cannot create an off-screen renderer: %s", SDL_GetError());
        return nullptr;
    }
    view->renderer_ = std::make_unique<SdlRenderer>(view->sdlRenderer_);
    return view;
}

bool SdlView::initRenderer(const std::string& driver) {
    // Naming a driver turns SDL's own batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    for (const std::string& name : driverOrder(driver)) {
        if (offscreen_ && driver.empty() && name == "software") break;  // the memory surface does that better
        // SDL would put a software renderer's window surface on a GL texture, loading the whole GL
        // stack (about 90 MB resident with Mesa's) for what the window system copies by itself.
        if (name == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        const int index = driverIndex(name);
        if (index < 0) continue;
        sdlRenderer_ = SDL_CreateRenderer(window_, index, SDL_RENDERER_TARGETTEXTURE);
        if (sdlRenderer_) break;
        logInfo("renderer %s unavailable: %s", name.c_str(), SDL_GetError());
    }
    if (!sdlRenderer_) {
        logError("no renderer could be created");
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    logInfo("renderer: %s", renderer_->getDriverName().c_str());
    return true;
}

SdlView::~SdlView() {
    renderer_.reset();  // frees its textures while the SDL renderer still exists
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
}

uint32_t SdlView::getWindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void SdlView::setTitle(const std::string& title) {
    if (window_ && !offscreen_) SDL_SetWindowTitle(window_, title.c_str());
}

Vec2 SdlView::pixelsPerPoint() const {
    Vec2 k{1, 1};
    if (window_ && sdlRenderer_) {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
        if (ww > 0 && wh > 0 && ow > 0 && oh > 0) k = {float(ow) / float(ww), float(oh) / float(wh)};
    }
    return k;
}

Vec2 SdlView::windowToDesign(Vec2 point) const {
    const Vec2 k = pixelsPerPoint();
    return renderer_->outputToDesign({point.x * k.x, point.y * k.y});
}

Vec2 SdlView::designToWindow(Vec2 point) const {
    const Vec2 k = pixelsPerPoint();
    const Vec2 pixel = renderer_->designToOutput(point);
    return {pixel.x / k.x, pixel.y / k.y};
}

}  // namespace bb
