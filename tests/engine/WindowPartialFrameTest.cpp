// A window on the software renderer or on the software GL rasteriser keeps its last frame and
// redraws only what changed, and leaves out what an opaque picture covers: every such frame must
// show exactly the pixels of drawing the whole frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Director.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/XServer.h"

using namespace bb;

namespace {

constexpr Size kDesign{640, 1136};

// A picture whose every pixel differs from its neighbours, so a misplaced redraw shows.
RefPtr<Texture> pattern(int w, int h, uint8_t alpha, int seed) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         {uint8_t(x * 7 + seed), uint8_t(y * 5 + seed * 3), uint8_t((x ^ y) * 3), alpha});
    return Texture::createWithImage(std::move(img));
}

// A pattern picture added to `parent` at `position`.
RefPtr<Sprite> addPattern(Node& parent, int w, int h, uint8_t alpha, int seed, Vec2 position = {0, 0}) {
    auto sprite = Sprite::createWithTexture(pattern(w, h, alpha, seed));
    sprite->setPosition(position);
    parent.addChild(sprite);
    return sprite;
}

// A clip of `side` x `side` points added to `parent` at `position`.
RefPtr<ClippingNode> addSquareClip(Node& parent, float side, Vec2 position) {
    auto stencil = DrawNode::create();
    stencil->drawSolidRect({0, 0}, {side, side}, {1, 1, 1, 1});
    auto clip = ClippingNode::create(stencil);
    clip->setPosition(position);
    parent.addChild(clip);
    return clip;
}

Image readBack(SdlRenderer& renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer.getSdlRenderer(), &w, &h);
    Image out(w, h);
    SDL_RenderReadPixels(renderer.getSdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4);
    return out;
}

int differingPixels(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) ++n;
        }
    return n;
}

}  // namespace

class WindowPartialFrame : public testing::TestWithParam<const char*> {};

TEST_P(WindowPartialFrame, EveryRedrawnPartShowsWhatDrawingTheWholeFrameShows) {
    if (const std::string why = test::XServer::whyNoSdlWindows(); !why.empty()) GTEST_SKIP() << why;
    test::XServer x(test::XServer::Manager::None);
    ASSERT_TRUE(x.isRunning());
    x.useForSdl();
    {
        // Half the design size: the letterbox mapping scales every draw.
        auto view = SdlView::createWindow("partial", Size(330, 568), GetParam());
        ASSERT_TRUE(view);
        SdlRenderer& renderer = view->getRenderer();
        Director* director = Director::getInstance();
        director->setDesignResolutionSize(kDesign);
        director->setRenderer(&renderer);

        auto scene = Scene::create();
        addPattern(*scene, 640, 1136, 255, 1, {320, 568});  // covered by the next
        addPattern(*scene, 640, 1136, 255, 9, {320, 568});
        // Every change is set by hand each frame, so drawing the same frame again (a step of 0)
        // shows the same state.
        auto mover = addPattern(*scene, 60, 40, 200, 3);
        auto spinner = addPattern(*scene, 50, 50, 255, 5, {500, 300});
        // Large enough that the software renderer turns it on a layer of its own.
        auto turner = addPattern(*scene, 320, 320, 220, 17, {430, 760});
        auto blinker = addPattern(*scene, 80, 80, 255, 7, {450, 1000});
        auto clip = addSquareClip(*scene, 150, {60, 200});
        // Inside the clip: a still picture under the moving one, and a clip of its own turning.
        addPattern(*clip, 150, 60, 255, 13, {75, 30});
        auto clipped = addPattern(*clip, 90, 90, 230, 11);
        auto inner = addSquareClip(*clip, 50, {95, 95});
        auto innerSpinner = addPattern(*inner, 40, 40, 255, 15);
        auto label = Label::createWithTTF("0", "fonts/JKG-M_3.ttf", 40);
        label->setPosition({320, 600});
        scene->addChild(label);

        director->runWithScene(scene);
        director->step(0);
        const Image direct = readBack(renderer);
        // A recorded frame leaves out the covered background: the same pixels.
        director->setSkipUnchangedFrames(true);
        director->step(0);
        ASSERT_EQ(differingPixels(readBack(renderer), direct), 0);

        int partial = 0;
        auto compareFrames = [&](int from, int to) {
            for (int frame = from; frame <= to; ++frame) {
                if (frame % 7 == 0) blinker->setVisible(!blinker->isVisible());
                if (frame % 5 == 0) label->setString(std::to_string(frame));
                mover->setPosition({100 + 9.37f * float(frame), 900 - 2.3f * float(frame)});
                spinner->setRotation(13.0f * float(frame));
                if (frame % 4 == 0) turner->setRotation(9.0f * float(frame));
                clipped->setPosition({float(frame % 12) * 10.5f, float(frame % 9) * 7.25f});
                if (frame % 3 == 0) innerSpinner->setRotation(11.0f * float(frame));
                director->step(1.0f / 60);
                const double filled = renderer.getLastFrameStats().pixels;
                const Image kept = readBack(renderer);
                director->invalidateFrame();
                director->step(0);
                const Image whole = readBack(renderer);
                if (filled < 0.5 * renderer.getLastFrameStats().pixels) ++partial;
                ASSERT_EQ(differingPixels(kept, whole), 0) << "frame " << frame;
            }
        };
        compareFrames(1, 40);
        // A new window size reaches a GL driver only through a swap, and gives a software window a
        // new surface; partial frames go on after it.
        SDL_SetWindowSize(view->getWindow(), 400, 700);
        for (int i = 0; i < 5; ++i) {
            SDL_PumpEvents();
            director->step(1.0f / 60);
        }
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer.getSdlRenderer(), &w, &h);
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(400, 700));
        compareFrames(41, 60);
        if (partial == 0) GTEST_SKIP() << "this driver presents by swapping: no partial frames";
        EXPECT_GT(partial, 45);
        director->setSkipUnchangedFrames(false);
        director->setRenderer(nullptr);
        Director::getInstance()->runWithScene(Scene::create());
        director->step(0);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowPartialFrame, testing::Values("opengl", "software"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });
