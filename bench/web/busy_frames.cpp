// Frame times of the busy battle (bench/BusyBattle.h) drawn at the design size on the GL renderer, the
// same program on the desktop (off screen) and in the browser (the page's canvas, one frame per
// animation frame). Each frame is the game's step plus a one-pixel read-back, so the GPU (or its
// software stand-in) finishes the frame inside the measurement. Prints one line:
//   busy battle: N frames, median X ms, mean Y ms
// scripts/web/bench.sh runs both in one go and reports the ratio.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

#include "../BusyBattle.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/platform/SdlView.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

using namespace bb;

constexpr int kWarmUp = 60;
constexpr int kMeasured = 600;
constexpr Size kDesign{640, 1136};

struct Run {
    std::unique_ptr<SdlView> view;
    std::unique_ptr<bench::BusyBattle> battle;
    std::vector<double> ms;
    int frame = 0;
};

// One frame; false once every frame is measured (the result is printed then).
bool step(Run& run) {
    const auto start = std::chrono::steady_clock::now();
    Director::getInstance()->step(bench::kFrame);
    uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(run.view->getRenderer().getSdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (++run.frame > kWarmUp) run.ms.push_back(ms);
    if (int(run.ms.size()) < kMeasured) return true;
    std::vector<double> sorted = run.ms;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(sorted.size());
    std::printf("busy battle: %d frames, median %.3f ms, mean %.3f ms\n", kMeasured,
                sorted[sorted.size() / 2], mean);
    std::fflush(stdout);
    return false;
}

}  // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO);
    static Run run;
#ifdef __EMSCRIPTEN__
    FileUtils::getInstance()->setSearchPaths({"/assets"});
    run.view = SdlView::createWindow("busy battle", kDesign, "", std::nullopt);
#else
    run.view = SdlView::createOffscreen(kDesign, "opengl");
#endif
    if (!run.view) {
        std::fprintf(stderr, "busy battle: no GL view\n");
        return 1;
    }
    Director::getInstance()->setRenderer(&run.view->getRenderer());
    run.battle = std::make_unique<bench::BusyBattle>(12);
#ifdef __EMSCRIPTEN__
    emscripten_set_main_loop(
        [] {
            if (!step(run)) emscripten_cancel_main_loop();
        },
        0, 0);
#else
    while (step(run)) {
    }
    run.battle.reset();
#endif
    return 0;
}
