// Render checks on off-screen frames, on a GL renderer and on the software renderer.
// Checks look at points well inside or outside shapes, with tolerances: the renderers
// differ in edge pixels and filtering.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/SdlScreenshot.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Services.h"
#include "support/FramePixels.h"
#include "support/ScratchDir.h"

using namespace bb;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255},
    kWhite{255, 255, 255, 255};

// Only for failure messages; alpha is left out because looksLike does not compare it.
std::string show(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

::testing::AssertionResult looksLike(Color4B actual, Color4B expected, int tolerance = 40) {
    // Each of the three channels may differ by up to the tolerance, bounds included, and alpha is
    // ignored. With tolerance 20, an expected 128 accepts 108 to 148.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << show(actual) << " is not " << show(expected);
}

// A plain block of colour: the sprite has no picture, so its size comes from the texture rectangle
// alone. The position is its centre, so {200, 100} at {320, 568} covers x 220 to 420 and y 518 to
// 618.
RefPtr<Sprite> colouredRect(Size size, Color3B color, Vec2 at) {
    auto s = Sprite::create();
    s->setTextureRect(Rect(Vec2(), size));
    s->setColor(color);
    s->setPosition(at);
    return s;
}

// Takes the image by value, so a test can pass the same picture on every pass of a loop and keep
// its own, or move a large one in.
RefPtr<Texture> textureOf(Image image) { return Texture::createWithImage(std::move(image)); }

// Each test runs once per renderer name; the name is the parameter handed to
// SdlView::createOffscreen.
class RenderPixels : public ::testing::TestWithParam<const char*> {
protected:
    // Returns void because ASSERT_TRUE leaves the function with a plain return. The Director is
    // only lent the renderer: view_ owns it, which sets the order in TearDown.
    void open(Size pixels) {
        view_ = SdlView::createOffscreen(pixels, GetParam());
        ASSERT_TRUE(view_) << "no " << GetParam() << " renderer";
        Director::getInstance()->setRenderer(&view_->getRenderer());
    }
    // Half the 640 x 1136 design in each direction, so one output pixel covers 2 design units.
    // Probes near an edge have to stay several units away from it.
    void SetUp() override { open({320, 568}); }
    void TearDown() override {
        // Scenes and textures go while their renderer still exists.
        Director::destroyInstance();
        view_.reset();
    }

    // Draws one frame of a scene holding `content` and returns the whole output.
    Image frameOf(const RefPtr<Node>& content) {
        // A new scene for each call, so nothing from an earlier frame shows. The replacement takes
        // effect in the frame that nextFrame draws, which is also when the previous scene is let
        // go; null content gives an empty scene.
        auto scene = Scene::create();
        if (content) scene->addChild(content);
        Director::getInstance()->replaceScene(scene);
        return nextFrame();
    }
    Image nextFrame() { return test::captureFrame(view_->getRenderer(), 1.0f / 60.0f); }
    // The output pixel under a design point.
    Color4B at(const Image& frame, Vec2 design) const {
        return test::pixelAtDesign(view_->getRenderer(), frame, design);
    }

    std::unique_ptr<SdlView> view_;
};

TEST_P(RenderPixels, ColouredSpriteFillsItsRectangleOnly) {
    const Image frame = frameOf(colouredRect({200, 100}, {255, 0, 0}, {320, 568}));
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(looksLike(at(frame, {320, 568}), kRed));
    // 10 and 12 units inside the lower left corner, while the next two probes lie 20 units left of
    // the rectangle and 22 above it.
    EXPECT_TRUE(looksLike(at(frame, {230, 530}), kRed));
    EXPECT_TRUE(looksLike(at(frame, {200, 568}), kBlack));
    EXPECT_TRUE(looksLike(at(frame, {320, 640}), kBlack));
}

TEST_P(RenderPixels, RotatedSpriteTurnsClockwiseAboutItsAnchor) {
    // A 200 x 40 bar turned 90 degrees stands upright.
    auto bar = colouredRect({200, 40}, {255, 0, 0}, {320, 568});
    // The bar now covers x 300 to 340 and y 468 to 668. The first probe was outside the flat bar
    // and the second inside it, so an ignored rotation fails both.
    bar->setRotation(90);
    const Image upright = frameOf(bar);
    EXPECT_TRUE(looksLike(at(upright, {320, 650}), kRed));
    EXPECT_TRUE(looksLike(at(upright, {400, 568}), kBlack));

    // At 45 degrees a square becomes a diamond: its old corners are empty, its axes filled.
    auto square = colouredRect({200, 200}, {255, 0, 0}, {320, 568});
    // Half the diagonal is about 141 units, so 130 along an axis is filled although the unturned
    // square ended at 100. The point 90 + 90 was inside the unturned square, but the diamond's
    // edge crosses that diagonal at about 71 + 71.
    square->setRotation(45);
    const Image diamond = frameOf(square);
    EXPECT_TRUE(looksLike(at(diamond, {320 + 130, 568}), kRed));
    EXPECT_TRUE(looksLike(at(diamond, {320, 568 - 130}), kRed));
    EXPECT_TRUE(looksLike(at(diamond, {320 + 90, 568 + 90}), kBlack));
}

TEST_P(RenderPixels, FlipsMirrorThePicture) {
    // Left half red, upper right blue, lower right white. With three colours, the upper two
    // quarters alone tell all four flip combinations apart: a vertical flip brings white to the
    // top, a horizontal one swaps the sides.
    Image halves(64, 64, kRed);
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x) halves.setPixel(x, y, y < 32 ? kBlue : kWhite);
    struct Case {
        bool flipX, flipY;
        Color4B topLeft, topRight;
    };
    const Case cases[] = {{false, false, kRed, kBlue},
                          {true, false, kBlue, kRed},
                          {false, true, kRed, kWhite},
                          {true, true, kWhite, kRed}};
    for (const Case& c : cases) {
        auto sprite = Sprite::createWithTexture(textureOf(halves));
        sprite->setScale(4);  // 256 design units wide
        sprite->setPosition(320, 568);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        const Image frame = frameOf(sprite);
        // Both probes sit 60 units above the centre and 60 to either side, near the middle of
        // quarters that are 128 units wide.
        EXPECT_TRUE(looksLike(at(frame, {260, 628}), c.topLeft)) << c.flipX << c.flipY;
        EXPECT_TRUE(looksLike(at(frame, {380, 628}), c.topRight)) << c.flipX << c.flipY;
    }
}

TEST_P(RenderPixels, LabelDrawsTextInsideItsBox) {
    auto label = Label::createWithTTF("ブルノのたたかい", "fonts/JKG-M_3.ttf", 60);
    label->setPosition(320, 568);
    // Read before any frame is drawn, so the label has to know its size without the renderer's
    // help.
    const Size size = label->getContentSize();
    const Image frame = frameOf(label);
    int inside = 0, outside = 0;
    // A grid 4 units apart, two output pixels, reaching well beyond the text on every side that
    // the output leaves room for.
    for (float y = 400; y < 740; y += 4)
        for (float x = 10; x < 630; x += 4) {
            // One channel is enough as a measure of brightness, because the background is black.
            const bool lit = at(frame, {x, y}).r > 128;
            const bool inBox = std::fabs(x - 320) < size.width / 2 && std::fabs(y - 568) < size.height / 2;
            (inBox ? inside : outside) += lit;
        }
    // A floor that shows glyphs were drawn at all; it does not depend on exact shapes. Outside the
    // box, a single lit sample fails the test.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_P(RenderPixels, LandscapeOutputLetterboxesTheDesignArea) {
    // The view from SetUp goes first, together with the Director that uses its renderer. The
    // fixture's TearDown still runs at the end, for the view opened here.
    TearDown();
    open({800, 600});
    const Image frame = frameOf(colouredRect({640, 1136}, {0, 255, 0}, {320, 568}));
    const Rect vp = view_->getRenderer().getViewport();
    // 1136 design units fill the 600 pixel height; the width keeps the aspect ratio.
    EXPECT_NEAR(vp.size.height, 600, 1);
    // About 338 pixels, which leaves bars of about 231 on each side: the picture runs from x 231
    // to 569, and the four bar probes below fall outside that.
    EXPECT_NEAR(vp.size.width, 600 * 640.0f / 1136.0f, 1);
    EXPECT_NEAR(vp.origin.x, (800 - vp.size.width) / 2, 1);
    EXPECT_TRUE(looksLike(frame.getPixel(400, 300), (Color4B{0, 255, 0, 255})));
    for (int x : {5, 200, 600, 795}) EXPECT_TRUE(looksLike(frame.getPixel(x, 300), kBlack)) << x;
    // Touch positions map back through the same letterbox.
    const Vec2 centre = view_->getRenderer().outputToDesign({400, 300});
    // One output pixel is about 1.9 design units here, so the tolerance of 2 allows for roughly
    // one pixel of rounding.
    EXPECT_TRUE(centre.fuzzyEquals({320, 568}, 2)) << centre.x << "," << centre.y;
    // Something outside the design area is not drawn on the bars.
    const Image spill = frameOf(colouredRect({1600, 200}, {255, 0, 0}, {320, 568}));
    EXPECT_TRUE(looksLike(spill.getPixel(100, 300), kBlack));
    EXPECT_TRUE(looksLike(spill.getPixel(400, 300), kRed));
}

TEST_P(RenderPixels, ClippingShowsThePictureOnlyInsideTheMaskShape) {
    // A white disc of radius 90 in an otherwise transparent square. The corners of the square are
    // part of the mask's rectangle but not of its shape, which is what separates clipping by alpha
    // from clipping by box.
    Image disc(200, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if ((x - 100) * (x - 100) + (y - 100) * (y - 100) < 90 * 90) disc.setPixel(x, y, kWhite);
    for (bool inverted : {false, true}) {
        // Fills the design area, so its lower left corner is the design's origin and the clip
        // node's position below reads as design coordinates.
        auto backdrop = colouredRect({640, 1136}, {0, 0, 255}, {320, 568});
        auto clip = ClippingNode::create(Sprite::createWithTexture(textureOf(disc)));
        clip->setAlphaThreshold(0.5f);
        clip->setInverted(inverted);
        clip->setPosition(320, 568);
        clip->addChild(colouredRect({300, 300}, {255, 0, 0}, {0, 0}));
        backdrop->addChild(clip);
        const Image frame = frameOf(backdrop);
        // Inverting swaps the two: the red picture then shows only where the mask is transparent.
        const Color4B inside = inverted ? kBlue : kRed, corner = inverted ? kRed : kBlue;
        EXPECT_TRUE(looksLike(at(frame, {320, 568}), inside)) << "inverted " << inverted;
        // 60 + 60 is about 85 units from the centre, inside the radius of 90; 85 + 85 is about
        // 120, outside the disc but still within the mask's 200 unit square.
        EXPECT_TRUE(looksLike(at(frame, {320 + 60, 568 + 60}), inside)) << "inverted " << inverted;
        EXPECT_TRUE(looksLike(at(frame, {320 + 85, 568 + 85}), corner)) << "inverted " << inverted;
        // The red picture ends 150 units from the centre, so the backdrop shows here in both
        // modes.
        EXPECT_TRUE(looksLike(at(frame, {320 + 200, 568}), kBlue)) << "outside the picture";
    }
}

TEST_P(RenderPixels, HugeQuadsStillSampleTheRightTexels) {
    // Far larger than the output (zoom effects, backdrops): a picture red on its left half and
    // blue on its right, 40000 design units across, must still split the screen along its middle.
    Image halves(512, 512, kRed);
    for (int y = 0; y < 512; ++y)
        for (int x = 256; x < 512; ++x) halves.setPixel(x, y, kBlue);
    for (float rotation : {0.0f, 30.0f}) {
        auto huge = Sprite::createWithTexture(textureOf(halves));
        huge->setPosition(320, 568);
        // 512 texels at 80 units each make 40960 units. The colour boundary passes through the
        // sprite's centre, and the nearest probes, 150 units away, are less than two texels from
        // it, so a small error in texture coordinates shows.
        huge->setScale(80);
        huge->setRotation(rotation);
        const Image frame = frameOf(huge);
        const float rad = degToRad(rotation);
        const Vec2 axis{std::cos(rad), -std::sin(rad)};  // the picture's x axis, turned clockwise
        for (float d : {-250.0f, -150.0f, 150.0f, 250.0f}) {
            // At 30 degrees the axis is about {0.87, -0.5}, so d = 250 gives about {537, 443}:
            // blue, and still on the screen.
            const Vec2 p = Vec2{320, 568} + axis * d;
            EXPECT_TRUE(looksLike(at(frame, p), d < 0 ? kRed : kBlue)) << rotation << " at " << d;
        }
    }
}

TEST_P(RenderPixels, NineSliceKeepsItsBorderWhenStretched) {
    // Blue border 10 pixels thick around a white middle; the rectangle given to the sprite marks
    // that middle as the part that stretches.
    Image framed(30, 30, kBlue);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) framed.setPixel(x, y, kWhite);
    auto panel = Scale9Sprite::createWithTexture(textureOf(framed), Rect(10, 10, 10, 10));
    panel->setContentSize({400, 200});
    panel->setPosition(320, 568);
    const Image frame = frameOf(panel);
    // Edges 10 units thick whatever the size; the centre stretches.
    EXPECT_TRUE(looksLike(at(frame, {120 + 4, 568}), kBlue));
    // Stretched as a whole, the picture would have a blue border about 133 units wide at the left
    // and 67 at the top, and the probes 18 units in would be blue.
    EXPECT_TRUE(looksLike(at(frame, {120 + 18, 568}), kWhite));
    EXPECT_TRUE(looksLike(at(frame, {320, 668 - 4}), kBlue));
    EXPECT_TRUE(looksLike(at(frame, {320, 668 - 18}), kWhite));
    // In the lower right corner piece, 5 units from the right edge and 2 from the bottom.
    EXPECT_TRUE(looksLike(at(frame, {515, 470}), kBlue));
}

// A large picture turned at full size: each corner of the picture shows where it was turned to
// (the software renderer's triangle filler overflows on such areas unless they are split).
TEST_P(RenderPixels, ALargeTurnedPictureShowsEveryQuarterWhereItTurnedTo) {
    // One output pixel per design unit. No scene or texture has been made yet in this test, so the
    // view is replaced without a TearDown.
    open({640, 1136});
    constexpr Color4B kGreen{0, 255, 0, 255};
    const Color4B quarter[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};  // [lower][right], image rows down
    Image img(900, 900);
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 900; ++x) img.setPixel(x, y, quarter[y >= 450][x >= 450]);
    auto turned = Sprite::createWithTexture(textureOf(std::move(img)));
    turned->setPosition(320, 568);
    turned->setRotation(15);
    const Image frame = frameOf(turned);
    const float c = std::cos(15 * float(M_PI) / 180), s = std::sin(15 * float(M_PI) / 180);
    // The points reach at most about 306 units from the centre after turning, inside the 320 that
    // the screen has on each side, although the picture itself runs past the screen's edges.
    for (float x : {-250.0f, -100.0f, 100.0f, 250.0f})
        for (float y : {-250.0f, -100.0f, 100.0f, 250.0f}) {
            // Clockwise on screen, y up.
            const Vec2 at{320 + x * c + y * s, 568 - x * s + y * c};
            // this-> is needed because the local point hides the method of the same name.
            EXPECT_TRUE(looksLike(this->at(frame, at), quarter[y < 0][x > 0], 8)) << x << "," << y;
        }
}

// Scaled to fractions of a pixel, the nine pieces still meet: nothing behind shows between them.
TEST_P(RenderPixels, NineSlicePiecesMeetWithoutAGap) {
    auto back = colouredRect({640, 1136}, {255, 255, 255}, {320, 568});
    // All nine pieces are red over a white back, so a sample that is not red can only be the back
    // showing through a seam.
    auto panel = Scale9Sprite::createWithTexture(textureOf(Image(30, 30, kRed)), Rect(10, 10, 10, 10));
    panel->setContentSize({377.3f, 151.7f});
    // The 10 unit borders shrink to 3.71 design units, about 1.86 output pixels, so the seams fall
    // between pixels instead of on them.
    panel->setScale(0.371f);
    panel->setPosition(301.37f, 566.81f);
    back->addChild(panel);  // the back's corner is the design's origin
    const Image frame = frameOf(back);
    const Rect box = panel->getBoundingBox();
    int gaps = 0;
    // Steps of a quarter pixel reach every pixel inside. The margin of 2 units, one output pixel,
    // leaves out the outer edge, which may blend with the back.
    for (float y = box.getMinY() + 2; y < box.getMaxY() - 2; y += 0.5f)
        for (float x = box.getMinX() + 2; x < box.getMaxX() - 2; x += 0.5f)
            if (!looksLike(at(frame, {x, y}), kRed, 8)) ++gaps;
    EXPECT_EQ(gaps, 0);
}

TEST_P(RenderPixels, DrawNodeFillsRectanglesAndCircles) {
    auto shapes = DrawNode::create();
    shapes->drawSolidRect({20, 20}, {120, 120}, Color4F(1, 0, 0, 1));
    shapes->drawDot({400, 600}, 80, Color4F(0, 0, 1, 1));
    // Half-transparent white over the black background gives about 128 in each channel, the grey
    // expected at the end.
    shapes->drawSolidRect({300, 900}, {500, 1000}, Color4F(1, 1, 1, 0.5f));
    const Image frame = frameOf(shapes);
    EXPECT_TRUE(looksLike(at(frame, {70, 70}), kRed));
    EXPECT_TRUE(looksLike(at(frame, {400, 600}), kBlue));
    // 50 + 50 is about 71 units from the centre, inside the radius of 80. 65 + 65 is about 92,
    // outside the circle yet inside its bounding square, so a dot drawn as a square fails.
    EXPECT_TRUE(looksLike(at(frame, {400 + 50, 600 + 50}), kBlue));
    EXPECT_TRUE(looksLike(at(frame, {400 + 65, 600 + 65}), kBlack));
    EXPECT_TRUE(looksLike(at(frame, {400, 950}), (Color4B{128, 128, 128, 255}), 20));
}

TEST_P(RenderPixels, OffScreenSpritesAreNotSubmittedAndOneTextureMakesOneBatch) {
    const RefPtr<Texture> texture = textureOf(Image(16, 16, kWhite));
    auto layer = Node::create();
    for (int i = 0; i < 50; ++i) {
        auto s = Sprite::createWithTexture(texture);
        // x runs from 40 to 530, all on screen. The second group starts at -200 and goes further
        // left, so no 16 unit sprite of it reaches the screen.
        s->setPosition(40 + 10 * float(i), 568);
        s->setRotation(3 + float(i) * 7);  // never a right angle: geometry on every renderer
        layer->addChild(s);
    }
    for (int i = 0; i < 30; ++i) {
        auto s = Sprite::createWithTexture(texture);
        s->setPosition(-200 - 10 * float(i), 568);
        layer->addChild(s);
    }
    frameOf(layer);
    const SdlRenderer::FrameStats stats = view_->getRenderer().getLastFrameStats();
    // 50 of the 80 sprites: the 30 off screen are left out before they become quads. Sharing one
    // texture lets the rest go out in a single call.
    EXPECT_EQ(stats.quads, 50);
    EXPECT_EQ(stats.drawCalls, 1);
}

// The memory report's texture counts: pixels held in memory (a file's are dropped once the
// renderer holds its copy, generated ones stay), copies uploaded, and both gone with the texture.
TEST_P(RenderPixels, TextureTotalsFollowPixelsHeldAndCopiesUploaded) {
    // The totals cover every texture in the process, so the checks compare with this starting
    // point and not with zero.
    const Texture::Totals start = Texture::totals();
    const std::string file = FileUtils::getInstance()->fullPathForFilename("btn_help.png");
    ASSERT_FALSE(file.empty());
    Image dot(16, 8);  // transparent but for a 2 × 2 dot: the rest is margin
    for (int y : {3, 4})
        for (int x : {5, 6}) dot.setPixel(x, y, kWhite);
    RefPtr<Texture> generated = textureOf(std::move(dot));
    RefPtr<Texture> fromFile = Texture::createWithImage(Image::loadFile(file), file);
    ASSERT_TRUE(fromFile);
    const size_t generatedBytes = 16 * 8 * 4,
                 fileBytes = size_t(fromFile->getPixelsWide()) * fromFile->getPixelsHigh() * 4;
    Texture::Totals now = Texture::totals();
    EXPECT_EQ(now.textures, start.textures + 2);
    EXPECT_EQ(now.pixelBytes, start.pixelBytes + generatedBytes + fileBytes);
    // At least, not equal: earlier tests in the same process may have set a higher peak.
    EXPECT_GE(now.peakPixelBytes, now.pixelBytes);
    // Creating a texture uploads nothing; the copies are made when the frame below first draws
    // them.
    EXPECT_EQ(now.uploadedBytes, start.uploadedBytes);

    auto layer = Node::create();
    for (const RefPtr<Texture>& t : {generated, fromFile}) {
        auto s = Sprite::createWithTexture(t);
        s->setPosition(320, 568);
        layer->addChild(s);
    }
    frameOf(layer);
    now = Texture::totals();
    EXPECT_EQ(now.pixelBytes, start.pixelBytes + generatedBytes);
    EXPECT_EQ(now.uploaded, start.uploaded + 2);
    EXPECT_EQ(now.uploadedBytes, start.uploadedBytes + generatedBytes + fileBytes);
    const Size fileVisible = fromFile->getVisibleBounds().size;
    const size_t fileMargin = fileBytes - size_t(fileVisible.width) * size_t(fileVisible.height) * 4;
    // The margin is what lies outside the visible bounds: for the generated picture 512 bytes less
    // 16 for the dot, 496 in all.
    EXPECT_EQ(now.uploadedMarginBytes, start.uploadedMarginBytes + generatedBytes - 2 * 2 * 4 + fileMargin);

    // The layer's sprites and the two local pointers all hold the textures, as does the scene
    // through the layer, so each has to let go before the totals can fall back.
    layer = nullptr;
    generated = fromFile = nullptr;
    frameOf(nullptr);  // the scene that held the sprites goes
    now = Texture::totals();
    EXPECT_EQ(now.textures, start.textures);
    EXPECT_EQ(now.pixelBytes, start.pixelBytes);
    EXPECT_EQ(now.uploaded, start.uploaded);
    EXPECT_EQ(now.uploadedBytes, start.uploadedBytes);
    EXPECT_EQ(now.uploadedMarginBytes, start.uploadedMarginBytes);
}

TEST_P(RenderPixels, ScreenshotWritesTheDesignAreaAndReportsItsPath) {
    TearDown();
    open({800, 600});
    test::ScratchDir dir;
    FileUtils::getInstance()->setWritablePath(dir.path());
    // Built on this view's renderer, so it is taken out of Services again at the end of the test,
    // before TearDown destroys the view.
    Services::setScreenshot(std::make_shared<SdlScreenshot>(view_->getRenderer()));
    struct Result {
        int calls = 0;
        bool ok = false;
        std::string path;
    };
    for (const char* name : {"battle.png", "battle.jpg"}) {
        Result result;
        // The request only waits here: the next frame is the one captured, and the frame after
        // that calls back. The lambda refers to this pass's result, so both frames must run before
        // the pass ends.
        Services::screenshot().capture(name, [&result](bool ok, const std::string& path) {
            ++result.calls;
            result.ok = ok;
            result.path = path;
        });
        frameOf(colouredRect({640, 1136}, {255, 0, 0}, {320, 568}));
        EXPECT_EQ(result.calls, 0);  // delivered at the start of the next frame
        nextFrame();
        ASSERT_EQ(result.calls, 1) << name;
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.path, dir.file(name));
        const Image saved = Image::loadFile(result.path);
        const Rect vp = view_->getRenderer().getViewport();
        EXPECT_EQ(saved.width(), int(vp.size.width));
        EXPECT_EQ(saved.height(), int(vp.size.height));
        // In the full output this pixel would lie in the left bar, which is about 231 pixels wide.
        // The tolerance leaves room for JPEG loss.
        EXPECT_TRUE(looksLike(saved.getPixel(2, 2), kRed, 30));  // no letterbox bar in the picture
    }
    // A place that cannot be written reports failure.
    bool failed = false;
    Services::screenshot().capture("no/such/dir/shot.png",
                                   [&failed](bool ok, const std::string&) { failed = !ok; });
    nextFrame();
    nextFrame();
    EXPECT_TRUE(failed);
    Services::setScreenshot(nullptr);
    FileUtils::getInstance()->setWritablePath("");
}

INSTANTIATE_TEST_SUITE_P(Renderers, RenderPixels, ::testing::Values("opengl", "software"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The parameter becomes the end of the test's name, so it may hold
                             // only letters, digits and underscores.
                             return std::string(info.param);
                         });

}  // namespace
