// What each screen fills and costs per frame in a GL window (run it under xvfb-run):
//   Screen/<screen>/<cuts>   cuts: whole  every quad drawn as given, blended
//                                  bounds pictures cut to their visible bounds, opaque ones unblended
//                                  tiles  and mostly transparent pictures cut to their visible tiles
//                                  software  on the software renderer, as the game's window draws
//                                         where GL has no GPU
// Counters per frame: pixels filled (the renderer's count), CPU of all the program's threads (the
// GL driver's included), wall time, draw calls. Under "tiles", same_pixels_diff is the largest
// colour difference between that frame and the whole-quad frame of the same moment.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "Screens.h"
#include "engine/platform/SdlView.h"

namespace {

using namespace bb;
using bench::kFrame;

constexpr Size kDesign{640, 1136};

enum Cuts { kWhole, kBounds, kTiles, kSoftware };

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);  // every thread of the process
    const auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

void setCuts(SdlRenderer& r, int cuts) {
    r.setFillSavings(cuts != kWhole);
    r.setTileCuts(cuts == kTiles);
}

// The frame of this moment drawn again (no time passes), read back.
Image redrawn(SdlRenderer& r) {
    Image out;
    r.captureNextFrame([&out](const Image& img, const Rect&) { out = img; });
    Director::getInstance()->step(0);
    return out;
}

int largestDifference(const Image& a, const Image& b) {
    if (a.empty() || a.width() != b.width() || a.height() != b.height()) return 255;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}

template <class Screen>
void screenFrames(benchmark::State& state) {
    if (!SDL_getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    {
        const int cuts = int(state.range(0));
        const std::string driver = cuts == kSoftware ? "software" : "opengl";
        std::unique_ptr<SdlView> view = SdlView::createWindow("bench", kDesign, driver);
        if (!view || view->getRenderer().getDriverName() != driver) {
            state.SkipWithError("no such renderer in a window");
        } else {
            SdlRenderer& r = view->getRenderer();
            r.setSyncEachFrame(true);
            Director* director = Director::getInstance();
            director->setDesignResolutionSize(kDesign);
            director->setRenderer(&r);
            if (cuts != kSoftware) setCuts(r, cuts);
            auto screen = std::make_unique<Screen>();
            double pixels = 0, calls = 0, wall = 0;
            const double cpu0 = cpuSeconds();
            for (auto _ : state) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                }
                const auto t0 = std::chrono::steady_clock::now();
                director->step(kFrame);
                wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                pixels += r.getLastFrameStats().pixels;
                calls += r.getLastFrameStats().drawCalls;
            }
            const double cpu = cpuSeconds() - cpu0, frames = double(state.iterations());
            state.counters["pixels"] = pixels / frames;
            state.counters["screens"] = pixels / frames / double(kDesign.width * kDesign.height);
            state.counters["cpu_ms"] = 1000 * cpu / frames;
            state.counters["wall_ms"] = 1000 * wall / frames;
            state.counters["draw_calls"] = calls / frames;
            if (cuts == kTiles) {
                const Image cut = redrawn(r);
                setCuts(r, kWhole);
                const Image whole = redrawn(r);
                state.counters["same_pixels_diff"] = largestDifference(cut, whole);
            }
            screen.reset();
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

template <class Screen>
void add(const char* name) {
    benchmark::RegisterBenchmark(name, screenFrames<Screen>)
        ->ArgName("cuts")
        ->Arg(kWhole)
        ->Arg(kBounds)
        ->Arg(kTiles)
        ->Arg(kSoftware)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(180)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    add<bench::HomeScreen>("Screen/home");
    add<bench::MenuScreen>("Screen/menu");
    add<bench::BearScreen>("Screen/bear");
    add<bench::GachaScreen>("Screen/gacha");
    add<bench::BusyScreen>("Screen/battle");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
