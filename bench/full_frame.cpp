// Whole frames (logic + drawing + present) of the busy battle and of the home scene.
//   Software/<scene>   on the software renderer, off screen
//   GlVsRaw/battle     the busy battle on the GL renderer against a raw SDL loop that draws the very
//                      draw list the engine sent that frame (recorded from it), frames alternating in
//                      one run; ratio = raw frame time / engine frame time (goal >= 0.9)
//   Window/battle      the same in a real window, unthrottled, for the frame rate under a display
//                      (run it under xvfb-run; skipped without one)
//   WindowAsGame/<scene>/<renderer>  in a window as the game draws there (unchanged frames
//                      skipped, changed parts redrawn), unthrottled: fps, frames drawn and screens
//                      filled per frame; the game takes the software renderer where GL has no GPU
// Every frame reads back one pixel so an unthrottled GL driver stays in step with the clock.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Screens.h"
#include "engine/core/Renderer.h"
#include "engine/platform/SdlView.h"
#include "engine/services/Settings.h"

namespace {

using namespace bb;
using bench::BusyBattle;
using bench::HomeScreen;
using bench::kFrame;

constexpr Size kDesign{640, 1136};

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void readBackOnePixel(SDL_Renderer* r) {
    uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

// Passes every draw on to the real renderer and, while asked to, keeps a copy of it as triangles.
class RecordingRenderer : public Renderer {
public:
    struct Draw {
        Texture* texture;
        BlendMode blend;
        std::vector<Vertex> triangles;
    };

    explicit RecordingRenderer(Renderer& inner) : inner_(inner) {}

    void record(bool on) {
        recording_ = on;
        if (on) draws_.clear();
    }
    const std::vector<Draw>& draws() const { return draws_; }
    int clips() const { return clips_; }

    void beginFrame(Size designSize) override { inner_.beginFrame(designSize); }
    void endFrame() override { inner_.endFrame(); }
    void drawQuad(Texture* texture, const Vertex (&c)[4], BlendMode blend) override {
        inner_.drawQuad(texture, c, blend);
        if (recording_) draws_.push_back({texture, blend, {c[0], c[1], c[2], c[2], c[1], c[3]}});
    }
    void drawTriangles(Texture* texture, const Vertex* v, int count, BlendMode blend) override {
        inner_.drawTriangles(texture, v, count, blend);
        if (recording_) draws_.push_back({texture, blend, std::vector<Vertex>(v, v + count)});
    }
    Rect getVisibleRect() const override { return inner_.getVisibleRect(); }
    bool supportsClipping() const override { return inner_.supportsClipping(); }
    void beginClipping(float alphaThreshold, bool inverted) override {
        if (recording_) ++clips_;
        inner_.beginClipping(alphaThreshold, inverted);
    }
    void beginClippedContent() override { inner_.beginClippedContent(); }
    void endClipping() override { inner_.endClipping(); }

private:
    Renderer& inner_;
    bool recording_ = false;
    std::vector<Draw> draws_;
    int clips_ = 0;
};

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Premultiplied:
            return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        case BlendMode::None: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

// What a hand-written SDL program would do with the same list: its own textures, vertices already in
// output pixels, one SDL_RenderGeometry per run of draws that share a texture and blend mode.
class RawLoop {
public:
    RawLoop(SdlRenderer& renderer, const std::vector<RecordingRenderer::Draw>& draws)
        : r_(renderer.getSdlRenderer()) {
        const Rect vp = renderer.getViewport();
        const float k = vp.size.width / kDesign.width;
        for (const auto& d : draws) {
            SDL_Texture* tex = textureFor(d.texture);
            const SDL_BlendMode blend = toSdl(d.blend);
            if (batches_.empty() || batches_.back().texture != tex || batches_.back().blend != blend)
                batches_.push_back({tex, blend, {}});
            for (const Vertex& v : d.triangles) {
                batches_.back().vertices.push_back(
                    {{vp.origin.x + v.pos.x * k, vp.origin.y + (kDesign.height - v.pos.y) * k},
                     {v.color.r, v.color.g, v.color.b, v.color.a},
                     {v.uv.x, v.uv.y}});
            }
        }
    }
    ~RawLoop() {
        for (auto& [texture, sdl] : textures_) SDL_DestroyTexture(sdl);
    }

    void frame() {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        for (const Batch& b : batches_) {
            if (b.texture) {
                SDL_SetTextureBlendMode(b.texture, b.blend);
            } else {
                SDL_SetRenderDrawBlendMode(r_, b.blend);
            }
            SDL_RenderGeometry(r_, b.texture, b.vertices.data(), int(b.vertices.size()), nullptr, 0);
        }
        readBackOnePixel(r_);
        SDL_RenderPresent(r_);
    }
    size_t batches() const { return batches_.size(); }

private:
    struct Batch {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        std::vector<SDL_Vertex> vertices;
    };

    SDL_Texture* textureFor(Texture* texture) {
        if (!texture) return nullptr;
        auto it = textures_.find(texture);
        if (it != textures_.end()) return it->second;
        SDL_Texture* sdl = nullptr;
        if (const Image* pixels = texture->getPixels()) {
            sdl = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels->width(),
                                    pixels->height());
            if (sdl) {
                SDL_UpdateTexture(sdl, nullptr, pixels->data(), pixels->width() * 4);
                SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
            }
        }
        textures_[texture] = sdl;
        return sdl;
    }

    SDL_Renderer* r_;
    std::vector<Batch> batches_;
    std::map<Texture*, SDL_Texture*> textures_;
};

// A view the director draws into, set before the scene is built.
template <class Scene>
struct Drawn {
    std::unique_ptr<SdlView> view;
    std::unique_ptr<Scene> scene;

    explicit Drawn(std::unique_ptr<SdlView> v) : view(std::move(v)) {
        if (!view) return;
        view->getRenderer().setSyncEachFrame(true);
        Director::getInstance()->setDesignResolutionSize(kDesign);
        Director::getInstance()->setRenderer(&view->getRenderer());
        scene = std::make_unique<Scene>();
    }
    ~Drawn() { scene.reset(); }
};

template <class Scene>
void softwareFrame(benchmark::State& state) {
    Drawn<Scene> d(SdlView::createOffscreen(kDesign, "software"));
    if (!d.view || !d.view->getRenderer().isSoftware()) {
        state.SkipWithError("no software renderer");
        return;
    }
    Director* director = Director::getInstance();
    for (auto _ : state) director->step(kFrame);
    state.counters["quads"] = d.view->getRenderer().getLastFrameStats().quads;
    state.counters["pixels"] = d.view->getRenderer().getLastFrameStats().pixels;
}

// The battle constructor needs its argument; Drawn builds scenes without one.
struct Busy : BusyBattle {
    Busy() : BusyBattle(12) {}
};

// Engine frames against raw frames of the draw list the engine sent, alternating, on the view's GL renderer.
void engineAgainstRaw(benchmark::State& state, SdlRenderer& gl) {
    RecordingRenderer recorder(gl);
    Director* director = Director::getInstance();
    director->setRenderer(&recorder);
    recorder.record(true);
    director->step(kFrame);
    recorder.record(false);
    RawLoop raw(gl, recorder.draws());
    raw.frame();

    double engine = 0, rawTime = 0;
    for (auto _ : state) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        auto t0 = std::chrono::steady_clock::now();
        director->step(kFrame);
        engine += seconds(t0);
        t0 = std::chrono::steady_clock::now();
        raw.frame();
        rawTime += seconds(t0);
    }
    director->setRenderer(&gl);
    const double frames = double(state.iterations());
    state.counters["engine_ms"] = 1000 * engine / frames;
    state.counters["raw_ms"] = 1000 * rawTime / frames;
    state.counters["engine_fps"] = frames / engine;
    state.counters["raw_fps"] = frames / rawTime;
    state.counters["ratio"] = rawTime / engine;
    state.counters["draws"] = double(recorder.draws().size());
    state.counters["raw_batches"] = double(raw.batches());
    state.counters["engine_calls"] = gl.getLastFrameStats().drawCalls;
    state.counters["clips"] = recorder.clips();
}

void glVsRaw(benchmark::State& state) {
    Drawn<Busy> d(SdlView::createOffscreen(kDesign, "opengl"));
    if (!d.view || d.view->getRenderer().isSoftware()) {
        state.SkipWithError("no GL renderer");
        return;
    }
    engineAgainstRaw(state, d.view->getRenderer());
}

// Runs measure(renderer) with Scene in a window drawn by driver (run under xvfb-run; skipped without
// a display).
template <class Scene, class Measure>
void inWindow(benchmark::State& state, const char* driver, Measure measure) {
    if (!SDL_getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    {
        Drawn<Scene> d(SdlView::createWindow("bench", kDesign, driver));
        if (!d.view || d.view->getRenderer().getDriverName() != driver) {
            state.SkipWithError("no such renderer in a window");
        } else {
            measure(d.view->getRenderer());
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void windowFrame(benchmark::State& state) {
    inWindow<Busy>(state, "opengl", [&state](SdlRenderer& gl) { engineAgainstRaw(state, gl); });
}

// The scene as the game's window draws it, unthrottled: a frame that shows no change is not drawn
// and, where the driver keeps the last frame, only the parts that changed are drawn again.
template <class Scene>
void windowAsGame(benchmark::State& state, const char* driver) {
    inWindow<Scene>(state, driver, [&state](SdlRenderer& renderer) {
        Director* director = Director::getInstance();
        director->setSkipUnchangedFrames(true);
        director->step(kFrame);
        const uint64_t drawnBefore = director->getDrawnFrames();
        double pixels = 0;
        for (auto _ : state) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            const uint64_t drawn = director->getDrawnFrames();
            director->step(kFrame);
            if (director->getDrawnFrames() != drawn) pixels += renderer.getLastFrameStats().pixels;
        }
        director->setSkipUnchangedFrames(false);
        const double frames = double(state.iterations());
        state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        state.counters["drawn"] = double(director->getDrawnFrames() - drawnBefore) / frames;
        state.counters["screens"] = pixels / frames / double(kDesign.width * kDesign.height);
    });
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Software/battle", softwareFrame<Busy>)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Software/home", softwareFrame<HomeScreen>)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2)
        ->UseRealTime();
    // 600 frames each, in milliseconds of wall time.
    auto frames = [](const char* name, auto fn) {
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Iterations(600)->UseRealTime();
    };
    frames("GlVsRaw/battle", glVsRaw);
    frames("Window/battle", windowFrame);
    for (const char* driver : {"opengl", "software"}) {
        const std::string suffix = std::string("/") + driver;
        frames(("WindowAsGame/battle" + suffix).c_str(),
               [driver](benchmark::State& s) { windowAsGame<Busy>(s, driver); });
        frames(("WindowAsGame/home" + suffix).c_str(),
               [driver](benchmark::State& s) { windowAsGame<HomeScreen>(s, driver); });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
