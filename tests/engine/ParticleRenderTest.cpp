// Particles on off-screen frames: they show where they are, batch into one draw call on GL, and
// blend as their description says.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/FramePixels.h"

using namespace bb;
using D = ParticleDescription;

namespace {

class ParticlePixels : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        view_ = SdlView::createOffscreen({320, 568}, GetParam());
        ASSERT_TRUE(view_) << "no " << GetParam() << " renderer";
        Director::getInstance()->setRenderer(&view_->getRenderer());
    }
    void TearDown() override {
        Director::destroyInstance();
        view_.reset();
    }

    // Runs the scene for `seconds` in one frame and returns what that frame showed.
    Image frameAfter(const RefPtr<Scene>& scene, float seconds) {
        Director::getInstance()->replaceScene(scene);
        Director::getInstance()->step(0);
        return test::captureFrame(view_->getRenderer(), seconds);
    }
    Color4B at(const Image& frame, Vec2 design) const {
        return test::pixelAtDesign(view_->getRenderer(), frame, design);
    }

    std::unique_ptr<SdlView> view_;
};

// Resting square particles scattered around (320, 568).
D squares(BlendMode blend, Color4F color) {
    D d;
    d.maxParticles = 300;
    d.life = {10, 0};  // 30 per second
    d.startSize = {40, 0};
    d.sourcePositionVariance = {80, 80};
    d.startColor = d.finishColor = color;
    d.blend = blend;
    return d;
}

RefPtr<Scene> sceneWith(const RefPtr<Node>& background, const RefPtr<ParticleSystem>& system) {
    auto scene = Scene::create();
    if (background) scene->addChild(background);
    system->setPosition(320, 568);
    scene->addChild(system);
    return scene;
}

RefPtr<Sprite> greyBackground() {
    auto s = Sprite::create();
    s->setTextureRect(Rect(0, 0, 640, 1136));
    s->setColor({100, 100, 100});
    s->setAnchorPoint({0, 0});
    return s;
}

}  // namespace

TEST_P(ParticlePixels, ParticlesShowAroundTheEmitterInOneBatch) {
    auto system =
        ParticleSystem::createWithDescription(squares(BlendMode::Alpha, {1, 0.5f, 0, 1}),
                                              Texture::createWithImage(Image(8, 8, {255, 255, 255, 255})));
    const Image frame = frameAfter(sceneWith(nullptr, system), 1.0f);  // 30 particles
    ASSERT_FALSE(frame.empty());
    ASSERT_EQ(system->getParticleCount(), 30);
    // Count lit samples inside the area particles can cover, and outside it.
    int inside = 0, outside = 0;
    for (float y = 300; y < 840; y += 8)
        for (float x = 40; x < 600; x += 8) {
            const Color4B c = at(frame, {x, y});
            const bool lit = c.r > 200 && c.g > 90 && c.g < 170 && c.b < 40;
            const bool near = std::fabs(x - 320) < 100 && std::fabs(y - 568) < 100;
            (near ? inside : outside) += lit;
        }
    EXPECT_GT(inside, 60);
    EXPECT_EQ(outside, 0);
    const auto& stats = view_->getRenderer().getLastFrameStats();
    EXPECT_EQ(stats.quads, 30);
    if (!view_->getRenderer().isSoftware()) {
        EXPECT_EQ(stats.drawCalls, 1);
    }
}

TEST_P(ParticlePixels, BlendModesMixWithWhatIsBehind) {
    // Half-transparent dark red squares over grey: alpha darkens the green, additive lightens red.
    struct Case {
        BlendMode blend;
        Color4B expected;  // at the emitter, where the squares pile up
        int tolerance;
    };
    const Case cases[] = {
        {BlendMode::Alpha, {200, 0, 0, 255}, 40},          // the pile covers the grey
        {BlendMode::Additive, {255, 100, 100, 255}, 40},   // red saturates, green and blue stay grey
        {BlendMode::Premultiplied, {200, 0, 0, 255}, 40},  // same as alpha for an opaque picture
    };
    for (const Case& c : cases) {
        // The software renderer has no premultiplied blending; it falls back to plain alpha.
        if (c.blend == BlendMode::Premultiplied && view_->getRenderer().isSoftware()) continue;
        D d = squares(c.blend, {0.8f, 0, 0, 0.5f});
        d.sourcePositionVariance = {2, 2};
        auto system = ParticleSystem::createWithDescription(
            d, Texture::createWithImage(Image(8, 8, {255, 255, 255, 255})));
        const Color4B got = at(frameAfter(sceneWith(greyBackground(), system), 0.2f), {320, 568});
        EXPECT_NEAR(got.r, c.expected.r, c.tolerance) << int(c.blend);
        EXPECT_NEAR(got.g, c.expected.g, c.tolerance) << int(c.blend);
        EXPECT_NEAR(got.b, c.expected.b, c.tolerance) << int(c.blend);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, ParticlePixels, ::testing::Values("opengl", "software"),
                         [](const auto& info) { return std::string(info.param); });
