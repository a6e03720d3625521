// The particle effects shipped in assets/: each loads without a complaint, shows particles, and ends
// when its description says (or keeps going when it is endless).
//
// With BB_PARTICLE_FRAMES_DIR set, frames of every effect are also written there for the contact
// sheet (tools/assets/particles.py --sheet); a scales.tsv in that directory ("name<TAB>scale" lines)
// gives the scale to show each effect at, as the game uses it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/base/Log.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"

using namespace bb;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr Color3B kDark{34, 38, 56}, kLight{186, 208, 230};
// With the emitter at (320, 568) this covers x from 80 to 560 and y from 328 to 808.
constexpr float kCrop = 480;  // design units shown around the emitter

std::vector<fs::path> bundledEffects() {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(BB_SOURCE_ASSET_DIR))
        if (entry.path().extension() == ".plist") out.push_back(entry.path());
    // Directory iteration has no defined order; sorting makes runs go through the effects in the
    // same sequence.
    std::sort(out.begin(), out.end());
    return out;
}

// A missing file gives an empty map. Reading stops at the first pair that doesn't parse, and since
// >> splits at whitespace, a name can't contain spaces.
std::map<std::string, float> sheetScales(const std::string& dir) {
    std::map<std::string, float> scales;
    std::ifstream in(dir + "/scales.tsv");
    std::string name;
    float scale = 1;
    while (in >> name >> scale) scales[name] = scale;
    return scales;
}

// One effect running alone over a plain backdrop.
struct Stage {
    RefPtr<Scene> scene = Scene::create();
    // The scene holds the effect as well, so a test that wants to see it disappear has to drop
    // this reference first.
    RefPtr<ParticleSystem> effect;

    Stage(const fs::path& file, Color3B backdrop, float scale) {
        auto back = Sprite::create();
        back->setTextureRect(Rect(0, 0, 640, 1136));
        back->setAnchorPoint({0, 0});
        back->setColor(backdrop);
        scene->addChild(back);
        effect = ParticleSystem::create(file.string());
        // A fixed seed makes the random spread of the particles repeat from run to run.
        effect->setSeed(1);
        effect->setPosition(320, 568);
        effect->setScale(scale);
        effect->setAutoRemoveOnFinish(true);
        scene->addChild(effect);
        Director::getInstance()->replaceScene(scene);
    }
    // Runs to `seconds` without drawing; the caller draws the last frame.
    void runTo(float& now, float seconds) {
        // With no renderer set, a step only advances the scene. The previous renderer is put back
        // so that the caller can draw.
        Renderer* r = Director::getInstance()->getRenderer();
        Director::getInstance()->setRenderer(nullptr);
        // Stops one frame short of the target, because drawing the last frame advances time too.
        // From 0 to 0.5 s this makes about 29 steps, and the caller's captured frame is the 30th.
        for (; now + kFrame < seconds; now += kFrame) Director::getInstance()->step(kFrame);
        Director::getInstance()->setRenderer(r);
    }
};

// How much of the area round the emitter differs from the plain backdrop (0..1).
float changedShare(const SdlRenderer& renderer, const Image& frame, Color3B backdrop) {
    // Samples every 6 units instead of every pixel: 480 / 6 = 80 per axis, 6400 samples in all.
    int changed = 0, total = 0;
    for (float y = 568 - kCrop / 2; y < 568 + kCrop / 2; y += 6)
        for (float x = 320 - kCrop / 2; x < 320 + kCrop / 2; x += 6, ++total) {
            const Color4B c = test::pixelAtDesign(renderer, frame, {x, y});
            // The three channel differences are added up, and only a sum above 24 counts, so
            // slight rounding in the drawn colour is not taken for a particle.
            changed +=
                std::abs(c.r - backdrop.r) + std::abs(c.g - backdrop.g) + std::abs(c.b - backdrop.b) > 24;
        }
    return float(changed) / float(total);
}

void saveCrop(const SdlRenderer& renderer, const Image& frame, const std::string& path) {
    // Converts design units to frame pixels. With a viewport 1280 wide k is 2, so the crop is 960
    // pixels wide and starts 160 pixels right of the viewport's left edge.
    const Rect vp = renderer.getViewport();
    const float k = vp.size.width / 640.0f;
    const int side = int(kCrop * k);
    frame
        .cropped(int(vp.origin.x + (320 - kCrop / 2) * k), int(vp.origin.y + (568 - kCrop / 2) * k), side,
                 side)
        .saveToFile(path);
}

}  // namespace

TEST(BundledParticles, EachLoadsCleanlyShowsParticlesAndEndsAsDescribed) {
    const std::vector<fs::path> effects = bundledEffects();
    // With no effects found the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(effects.empty());
    for (const fs::path& file : effects) {
        SCOPED_TRACE(file.filename().string());
        // Capturing has to begin before the stage is built, since loading the effect is what may
        // log complaints.
        test::LogCapture log;
        Stage stage(file, kDark, 1);
        const ParticleDescription d = stage.effect->getDescription();  // the effect goes when it ends
        EXPECT_TRUE(log.problems().empty()) << log.joined();
        EXPECT_FALSE(d.textureImageData.empty() && d.textureFileName.empty()) << "no picture of its own";
        EXPECT_GT(d.maxParticles, 0);

        // The weak pointer lets the test watch the effect without keeping it alive. Once the
        // stage's own reference is gone, removal from the scene can destroy it and the pointer
        // turns null.
        WeakPtr<ParticleSystem> effect = stage.effect;
        stage.effect.reset();
        int most = 0;
        // The variance may be written as a negative number, so its size is what counts for the
        // longest life a particle can have.
        const float longest = d.life.value + std::fabs(d.life.variance);
        // The last particle may be born just as emission ends, so the longest life is added, plus
        // a small margin. A duration of 2 with a life of 1 ± 0.5 gives 2 + 1.5 + 0.1 = 3.6 s. An
        // endless effect is simply watched for 5 s.
        const float end = d.duration < 0 ? 5.0f : d.duration + longest + 0.1f;
        for (float t = 0; t < end && effect; t += kFrame) {
            Director::getInstance()->step(kFrame);
            // The step just made may have removed the effect, so the pointer is tested again
            // before use.
            if (effect) most = std::max(most, effect->getParticleCount());
        }
        EXPECT_GT(most, 0);
        if (d.duration < 0) {
            // A fatal check, because the next line dereferences the pointer.
            ASSERT_TRUE(effect) << "an endless effect stays";
            EXPECT_TRUE(effect->isActive());
        } else {
            EXPECT_FALSE(effect) << "a finished effect removes itself";
        }
    }
}

TEST(BundledParticles, EachDrawsAroundItsEmitter) {
    auto view = SdlView::createOffscreen({640, 1136}, "opengl");
    ASSERT_TRUE(view);
    SdlRenderer& renderer = view->getRenderer();
    Director::getInstance()->setRenderer(&renderer);
    const char* framesDir = std::getenv("BB_PARTICLE_FRAMES_DIR");
    const std::map<std::string, float> scales =
        framesDir ? sheetScales(framesDir) : std::map<std::string, float>{};
    struct Shot {
        Color3B backdrop;
        const char* name;
        std::vector<float> times;
    };
    // Without an output directory one dark shot at 0.5 s is enough for the check; the extra times
    // and the light backdrop serve only the contact sheet.
    const std::vector<Shot> shots =
        framesDir ? std::vector<Shot>{{kDark, "dark", {0.15f, 0.5f, 1.2f}}, {kLight, "light", {0.5f}}}
                  : std::vector<Shot>{{kDark, "dark", {0.5f}}};
    for (const fs::path& file : bundledEffects()) {
        const std::string name = file.stem().string();
        SCOPED_TRACE(name);
        const auto scale = scales.find(name);
        for (const Shot& shot : shots) {
            Stage stage(file, shot.backdrop, scale == scales.end() ? 1.0f : scale->second);
            // Time runs on from shot to shot on the same stage, so the times in a list must
            // ascend.
            float now = 0;
            for (const float t : shot.times) {
                stage.runTo(now, t);
                const Image frame = test::captureFrame(renderer, kFrame);
                now += kFrame;
                ASSERT_FALSE(frame.empty());
                if (!framesDir) {  // at the scale it was designed at
                    // Of 6400 samples at least 20 must differ from the backdrop: 20 / 6400 =
                    // 0.003125, while 19 fall just short.
                    EXPECT_GT(changedShare(renderer, frame, shot.backdrop), 0.003f);
                }
                if (framesDir)
                    saveCrop(renderer, frame,
                             formatString("%s/%s-%s-%.2f.png", framesDir, name.c_str(), shot.name, t));
            }
        }
    }
    // The Director still points at the renderer that belongs to the local view, so it is destroyed
    // before the view goes out of scope.
    Director::destroyInstance();
}
