// Engine sprite drawing against raw SDL_RenderGeometry on the same renderer, in one run.
//   ratio      raw frame time / engine frame time (engine throughput relative to raw SDL)
//   speedup    frame time with every sprite on screen / with 4000 of 5000 off screen
// Frames alternate between the two sides so machine noise hits both alike. Each frame
// reads back one pixel, which keeps an unthrottled off-screen GL driver in step.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace bb;

namespace {

// Design space that sprite positions are drawn from; rawQuads scales it to output pixels itself,
// so both sides of the comparison must keep using this one size.
constexpr Size kDesign{640, 1136};
constexpr int kSpriteSize = 64;

// Paints a soft disc: d is the distance from the image centre divided by the radius, measured at
// pixel centres. Pixel (32, 32) gives d of about 0.022, so red 249, green 160, blue 5, alpha 254;
// alpha falls towards 0 at the rim.
Image spriteArt() {
    Image img(kSpriteSize, kSpriteSize);
    const float c = kSpriteSize / 2.0f;
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x) {
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c) / c;
            // Beyond the rim 1 - d would be negative, and converting a negative float that far out
            // of range to uint8_t is undefined, so the corners are skipped.
            if (d < 1)
                img.setPixel(x, y,
                             {uint8_t(255 * (1 - d)), 160, uint8_t(255 * d), uint8_t(255 * (1 - d * d))});
        }
    return img;
}

struct Placement {
    Vec2 pos;
    float scale, rotation;
    uint8_t opacity;
};

// The same n and seed give the same layout, because offScreen moves sprites after their random
// values are drawn. Two calls that differ just in offScreen therefore differ just in the x of the
// first offScreen entries.
std::vector<Placement> placements(int n, int offScreen, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(0, kDesign.width), y(0, kDesign.height), scale(0.5f, 1.5f),
        angle(0, 360);
    std::uniform_int_distribution<int> alpha(128, 255);
    std::vector<Placement> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Placement& p = out[size_t(i)];
        // Braced initialisation evaluates left to right, which fixes the order of the draws from
        // rng; reordering the fields would change the layout for a given seed.
        p = {{x(rng), y(rng)}, scale(rng), angle(rng), uint8_t(alpha(rng))};
        // With x from 0 to 640, even entries land at -2000 to -1360 and odd ones at 2000 to 2640.
        // The largest sprite is 96 wide, about 68 from centre to corner, so no rotation brings it
        // back into view.
        if (i < offScreen) p.pos.x += i % 2 ? 2000 : -2000;  // well clear of the screen either side
    }
    return out;
}

RefPtr<Node> spriteLayer(const std::vector<Placement>& ps, const RefPtr<Texture>& texture) {
    auto layer = Node::create();
    for (const Placement& p : ps) {
        auto s = Sprite::createWithTexture(texture);
        s->setPosition(p.pos);
        s->setScale(p.scale);
        s->setRotation(p.rotation);
        s->setOpacity(p.opacity);
        layer->addChild(s);
    }
    return layer;
}

// The same quads as the sprites, in output pixels, for the raw loop.
std::vector<SDL_Vertex> rawQuads(const std::vector<Placement>& ps, const SdlRenderer& r) {
    const Rect vp = r.getViewport();
    // Output pixels per design unit, taken from the width but applied to both axes, so it assumes
    // the viewport keeps the design's proportions.
    const float k = vp.size.width / kDesign.width;
    std::vector<SDL_Vertex> out;
    for (const Placement& p : ps) {
        // The angle is negated because design y points up and a positive rotation turns clockwise:
        // at 90 degrees the corner (h, h) goes to (h, -h).
        const float h = kSpriteSize * p.scale / 2, a = -p.rotation * kPi / 180;
        const float cs = std::cos(a), sn = std::sin(a);
        const Vec2 corners[4] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
        // v is 1 at the two lower corners, since texture rows run downwards while design y runs
        // upwards.
        const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 d{p.pos.x + corners[i].x * cs - corners[i].y * sn,
                         p.pos.y + corners[i].x * sn + corners[i].y * cs};
            // Flips y for SDL: design y 0 lands on the viewport's bottom edge and 1136 on its top
            // edge.
            out.push_back({{vp.origin.x + d.x * k, vp.origin.y + (kDesign.height - d.y) * k},
                           {255, 255, 255, p.opacity},
                           uv[i]});
        }
    }
    return out;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void rawFrame(SDL_Renderer* r, SDL_Texture* tex, const std::vector<SDL_Vertex>& quads) {
    // Two triangles sharing the diagonal between corners 1 and 2; this relies on the corner order
    // in rawQuads.
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (size_t i = 0; i < quads.size(); i += 4) SDL_RenderGeometry(r, tex, &quads[i], 4, indices, 6);
    uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    // Read before presenting, as the back buffer's contents are not defined afterwards. The final
    // 4 is the pitch, one RGBA pixel.
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    SDL_RenderPresent(r);
}

struct Bench {
    std::unique_ptr<SdlView> view;
    RefPtr<Texture> texture;
    RefPtr<Scene> scene;

    explicit Bench(const char* driver) {
        view = SdlView::createOffscreen(kDesign, driver);
        // On failure texture and scene stay null, so callers must check view before using the
        // rest.
        if (!view) return;
        Director::getInstance()->setRenderer(&view->getRenderer());
        texture = Texture::createWithImage(spriteArt());
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    ~Bench() {
        // The Director was handed a pointer to the view's renderer, so it is destroyed before the
        // view.
        Director::destroyInstance();
        texture.reset();
        view.reset();
    }
    double engineFrame() {
        const auto t0 = std::chrono::steady_clock::now();
        Director::getInstance()->step(1.0f / 60.0f);
        return seconds(t0);
    }
};

void engineVsRaw(benchmark::State& state, const char* driver) {
    Bench b(driver);
    if (!b.view) {
        state.SkipWithError("no renderer");
        return;
    }
    const std::vector<Placement> ps = placements(int(state.range(0)), 0, 7);
    b.scene->addChild(spriteLayer(ps, b.texture));
    // The raw loop borrows the engine's own SDL renderer, so driver and output are identical for
    // both sides.
    SDL_Renderer* r = b.view->getRenderer().getSdlRenderer();
    SDL_Texture* tex =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSpriteSize, kSpriteSize);
    const Image art = spriteArt();
    SDL_UpdateTexture(tex, nullptr, art.data(), kSpriteSize * 4);
    // Blending and linear filtering are set explicitly so the disc's alpha and the scaled, rotated
    // quads cost the raw side comparable work.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    b.engineFrame();  // uploads, first-frame work
    const std::vector<SDL_Vertex> quads = rawQuads(ps, b.view->getRenderer());
    // An untimed raw frame, so first-use costs stay out of the raw total as well.
    rawFrame(r, tex, quads);

    double engine = 0, raw = 0;
    // One iteration holds an engine frame and a raw frame, so the library's own time is their sum;
    // the separate totals feed the counters.
    for (auto _ : state) {
        engine += b.engineFrame();
        const auto t0 = std::chrono::steady_clock::now();
        rawFrame(r, tex, quads);
        raw += seconds(t0);
    }
    // Must happen while b is alive, because destroying a renderer also frees its textures.
    SDL_DestroyTexture(tex);
    const double frames = double(state.iterations());
    state.counters["engine_ms"] = 1000 * engine / frames;
    state.counters["raw_ms"] = 1000 * raw / frames;
    // Above 1 the engine is faster: raw 8 ms against engine 10 ms gives 0.8.
    state.counters["ratio"] = raw / engine;
}

void offScreenCulling(benchmark::State& state, const char* driver) {
    Bench b(driver);
    if (!b.view) {
        state.SkipWithError("no renderer");
        return;
    }
    constexpr int kSprites = 5000, kOff = 4000;
    // Both layers use seed 11, so the 1000 sprites left on screen in mostlyOff match their
    // counterparts in allOn.
    RefPtr<Node> allOn = spriteLayer(placements(kSprites, 0, 11), b.texture);
    RefPtr<Node> mostlyOff = spriteLayer(placements(kSprites, kOff, 11), b.texture);
    b.scene->addChild(allOn);
    b.scene->addChild(mostlyOff);
    auto show = [&](bool on) {
        allOn->setVisible(on);
        mostlyOff->setVisible(!on);
    };
    // Draws both layers once untimed, so neither total includes first-draw work.
    show(true);
    b.engineFrame();
    show(false);
    b.engineFrame();

    double on = 0, off = 0;
    for (auto _ : state) {
        show(true);
        on += b.engineFrame();
        show(false);
        off += b.engineFrame();
    }
    const double frames = double(state.iterations());
    state.counters["all_on_ms"] = 1000 * on / frames;
    state.counters["mostly_off_ms"] = 1000 * off / frames;
    // If cost depended on visible sprites alone this would approach 5000 / 1000 = 5; fixed
    // per-frame work and the cost of skipping sprites pull it lower.
    state.counters["speedup"] = on / off;
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* driver : {"opengl", "software"}) {
        const bool software = std::string(driver) == "software";
        for (int n : {100, 1000, 5000}) {
            // The software renderer takes about a second per frame at 5000 sprites.
            const int iterations = software ? (n >= 5000 ? 3 : n >= 1000 ? 10 : 40) : (n >= 5000 ? 20 : 60);
            // n reaches engineVsRaw as state.range(0). The driver pointer is kept until the run,
            // which works because it points to a string literal.
            benchmark::RegisterBenchmark((std::string("EngineVsRaw/") + driver).c_str(), engineVsRaw, driver)
                ->Arg(n)
                ->Iterations(iterations)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark((std::string("OffScreenCulling/") + driver).c_str(), offScreenCulling,
                                     driver)
            ->Iterations(software ? 3 : 20)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
