// The renderer cuts quads to the visible texels of their picture (their bounds, and the visible
// tiles of a mostly transparent one) and draws opaque pictures unblended. Both must leave every pixel as
// drawing the whole quad blended would: each scene is drawn with the savings on and off and the frames
// compared pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/FramePixels.h"

using namespace bb;

namespace {

// 40 × 30, transparent magenta round a 20 × 14 patch of colours, half-transparent on its rim:
// alpha-0 texels carry colour, so a quad cut where it must not be shows.
Image framedPicture() {
    Image img(40, 30, Color4B{255, 0, 255, 0});
    for (int y = 8; y < 22; ++y)
        for (int x = 10; x < 30; ++x) {
            const bool rim = x == 10 || x == 29 || y == 8 || y == 21;
            img.setPixel(
                x, y,
                Color4B{uint8_t(x * 8), uint8_t(y * 10), uint8_t(255 - x * 6), uint8_t(rim ? 90 : 255)});
        }
    return img;
}

Image opaquePicture() {
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) img.setPixel(x, y, Color4B{uint8_t(x * 8), uint8_t(y * 8), 200, 255});
    return img;
}

struct Placement {
    const char* name;
    bool opaque = false;
    Vec2 at{};
    float scaleX = 1, scaleY = 1, rotation = 0;
    bool flipX = false, flipY = false;
    Rect rect{};  // empty: the whole picture
    BlendMode blend = BlendMode::Alpha;
    uint8_t opacity = 255;
};

const Placement kPlacements[] = {
    {"plain", false, {60, 1080}},
    {"flipped both ways, scaled", false, {220, 1060}, 3, 3, 0, true, true},
    {"frame cutting into the patch", false, {440, 1060}, 2.5f, 2.5f, 0, false, false, Rect(5, 4, 20, 15)},
    {"frame of border only", false, {580, 1080}, 2, 2, 0, false, false, Rect(0, 0, 8, 30)},
    {"rotated", false, {120, 880}, 2.2f, 2.2f, 30},
    {"stretched, flipped", false, {340, 880}, 3.3f, 1.7f, 0, true},
    {"upside down", false, {530, 880}, 2, 2, 180},
    {"premultiplied", false, {110, 700}, 2, 2, 0, false, false, {}, BlendMode::Premultiplied},
    {"unblended", false, {320, 700}, 2, 2, 0, false, false, {}, BlendMode::None},
    {"additive, faded", false, {530, 700}, 2, 2, 0, false, false, {}, BlendMode::Additive, 160},
    {"opaque, turned", true, {110, 520}, 2.3f, 2.3f, 10},
    {"opaque, faded", true, {320, 520}, 2, 2, 0, false, false, {}, BlendMode::Alpha, 128},
    {"opaque frame, flipped", true, {530, 520}, 4, 3, 0, true, false, Rect(3, 5, 20, 17)},
};

RefPtr<Node> sceneContent(const RefPtr<Texture>& framed, const RefPtr<Texture>& opaque) {
    auto backdrop = Sprite::create();
    backdrop->setTextureRect(Rect(0, 0, 640, 1136));
    backdrop->setColor({60, 90, 120});
    backdrop->setAnchorPoint({0, 0});
    for (const Placement& p : kPlacements) {
        const RefPtr<Texture>& texture = p.opaque ? opaque : framed;
        auto s = p.rect.size.width > 0 ? Sprite::createWithTexture(texture, p.rect)
                                       : Sprite::createWithTexture(texture);
        s->setPosition(p.at);
        s->setScaleX(p.scaleX);
        s->setScaleY(p.scaleY);
        s->setRotation(p.rotation);
        s->setFlippedX(p.flipX);
        s->setFlippedY(p.flipY);
        s->setBlendMode(p.blend);
        s->setOpacity(p.opacity);
        backdrop->addChild(s);
    }
    auto panel = Scale9Sprite::createWithTexture(framed, Rect(14, 11, 10, 6));
    panel->setContentSize({260, 130});
    panel->setPosition(170, 330);
    backdrop->addChild(panel);
    // A solid mask covers the whole quad, transparent texels included.
    auto clip = ClippingNode::create(Sprite::createWithTexture(framed));
    clip->getStencil()->setScale(3);
    clip->setPosition(480, 330);
    auto red = Sprite::create();
    red->setTextureRect(Rect(0, 0, 200, 200));
    red->setColor({255, 0, 0});
    clip->addChild(red);
    backdrop->addChild(clip);
    return backdrop;
}

class RenderFillSavings : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override {
        Director::destroyInstance();
        view_.reset();
    }

    bool open(Size pixels) {
        Director::destroyInstance();
        view_ = SdlView::createOffscreen(pixels, GetParam());
        if (!view_) return false;
        Director::getInstance()->setRenderer(&view_->getRenderer());
        return true;
    }

    Image frame(const RefPtr<Scene>& scene, bool savings) {
        view_->getRenderer().setFillSavings(savings);
        Director::getInstance()->replaceScene(scene);
        return test::captureFrame(view_->getRenderer(), 1.0f / 60.0f);
    }

    std::unique_ptr<SdlView> view_;
};

TEST_P(RenderFillSavings, DrawTheSamePixelsAsWholeBlendedQuads) {
    // At one output pixel per design unit the software renderer cuts copies too; at half it does not.
    for (const Size output : {Size(640, 1136), Size(320, 568), Size(900, 1136)}) {
        ASSERT_TRUE(open(output)) << "no " << GetParam() << " renderer";
        auto scene = Scene::create();
        scene->addChild(sceneContent(Texture::createWithImage(framedPicture()),
                                     Texture::createWithImage(opaquePicture())));
        const Image saved = frame(scene, true), whole = frame(scene, false);
        ASSERT_FALSE(saved.empty());
        ASSERT_EQ(saved.width(), whole.width());
        int worst = 0, differing = 0;
        for (int y = 0; y < saved.height(); ++y)
            for (int x = 0; x < saved.width(); ++x) {
                const Color4B a = saved.getPixel(x, y), b = whole.getPixel(x, y);
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                differing += d > 0;
            }
        EXPECT_LE(worst, 2) << differing << " pixels differ at " << output.width << "x" << output.height;
    }
}

TEST_P(RenderFillSavings, WhollyTransparentPicturesDrawNothingUnlessTheyAddColour) {
    ASSERT_TRUE(open({640, 1136})) << "no " << GetParam() << " renderer";
    const RefPtr<Texture> clear = Texture::createWithImage(Image(16, 16, Color4B{255, 255, 255, 0}));
    for (const BlendMode blend : {BlendMode::Alpha, BlendMode::Additive, BlendMode::Premultiplied}) {
        auto scene = Scene::create();
        auto s = Sprite::createWithTexture(clear);
        s->setBlendMode(blend);
        s->setPosition(320, 568);
        s->setScale(8);
        scene->addChild(s);
        frame(scene, true);
        const bool adds = blend == BlendMode::Premultiplied;  // colour with alpha 0 still adds
        EXPECT_EQ(view_->getRenderer().getLastFrameStats().drawCalls, adds ? 1 : 0) << int(blend);
    }
}

// 256 × 192, transparent magenta with colour in every texel, round a visible rim 5 texels wide
// 3 texels in from the edges, a half-transparent bar and one texel on the last column of a
// tile (its neighbour's filtering reaches it): mostly empty inside its bounds, so GL renderers
// draw it tile by tile.
Image holedPicture() {
    Image img(256, 192, Color4B{255, 0, 255, 0});
    for (int y = 3; y < 189; ++y)
        for (int x = 3; x < 253; ++x) {
            const bool rim = x < 8 || x >= 248 || y < 8 || y >= 184;
            const bool bar = y >= 120 && y < 130 && x >= 40 && x < 140;
            if (rim || bar)
                img.setPixel(x, y,
                             Color4B{uint8_t(x), uint8_t(y), uint8_t(255 - x), uint8_t(rim ? 255 : 120)});
        }
    img.setPixel(95, 70, Color4B{255, 255, 0, 255});
    return img;
}

TEST_P(RenderFillSavings, AMostlyTransparentPictureFillsLessForTheSamePixels) {
    ASSERT_TRUE(open({640, 1136})) << "no " << GetParam() << " renderer";
    const RefPtr<Texture> holed = Texture::createWithImage(holedPicture());
    struct Case {
        const char* name;
        float scale = 1, rotation = 0;
        bool flip = false;
        Rect rect{};
        BlendMode blend = BlendMode::Alpha;
        uint8_t opacity = 255;
        bool cut = true;
    };
    const Case cases[] = {
        {"plain"},
        {"scaled, flipped", 2.4f, 0, true},
        {"turned", 1.9f, 33},
        {"turned a little", 1.8f, 7},
        {"turned further", 1.8f, 141},
        {"turned a quarter", 2.4f, 90},
        {"frame across the hole", 2.2f, 0, false, Rect(30, 20, 150, 100)},
        // Turned, with sides over visible texels: cut into pieces they would rasterise a hair off.
        {"turned frame across the hole", 2.2f, 20, false, Rect(6, 6, 200, 150), BlendMode::Alpha, 255, false},
        {"additive, faded", 2, 0, false, {}, BlendMode::Additive, 150},
    };
    SdlRenderer& renderer = view_->getRenderer();
    // Every case stays on screen: the fill is compared as drawn.
    for (const Case& c : cases) {
        auto scene = Scene::create();
        auto backdrop = Sprite::create();
        backdrop->setTextureRect(Rect(0, 0, 640, 1136));
        backdrop->setColor({60, 90, 120});
        backdrop->setAnchorPoint({0, 0});
        scene->addChild(backdrop);
        auto s = c.rect.size.width > 0 ? Sprite::createWithTexture(holed, c.rect)
                                       : Sprite::createWithTexture(holed);
        s->setPosition(320, 568);
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flip);
        s->setFlippedY(c.flip);
        s->setBlendMode(c.blend);
        s->setOpacity(c.opacity);
        scene->addChild(s);
        renderer.setTileCuts(true);
        const Image tiled = frame(scene, true);
        const SdlRenderer::FrameStats cut = renderer.getLastFrameStats();
        renderer.setTileCuts(false);
        frame(scene, true);
        const SdlRenderer::FrameStats box = renderer.getLastFrameStats();
        const Image whole = frame(scene, false);
        ASSERT_FALSE(tiled.empty());
        int worst = 0;
        for (int y = 0; y < tiled.height(); ++y)
            for (int x = 0; x < tiled.width(); ++x) {
                const Color4B a = tiled.getPixel(x, y), b = whole.getPixel(x, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        EXPECT_LE(worst, 2) << c.name;
        EXPECT_EQ(cut.drawCalls, box.drawCalls) << c.name;
        const double picture = box.pixels - 640.0 * 1136.0;  // less the backdrop
        if (renderer.isSoftware() || !c.cut)
            EXPECT_EQ(cut.pixels, box.pixels) << c.name;
        else
            EXPECT_LT(cut.pixels - 640.0 * 1136.0, 0.75 * picture) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, RenderFillSavings, ::testing::Values("opengl", "software"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
