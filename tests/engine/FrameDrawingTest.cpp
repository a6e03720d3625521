/*
 * Checks which frames and which calls reach the renderer when the director may skip frames that
 * look the same as the last one. A logging renderer takes the place of the real output, and the
 * fixture attaches it once the scene is built. Tests then step the director and either count
 * finished frames or compare the logged text. The last test works below the director: it records
 * two frames by hand and asks for the areas that differ.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RunningScene.h"
#include "engine/action/MoveBy.h"
#include "engine/core/FrameRecording.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

using namespace bb;

namespace {

// Writes every call it gets as one line, so two ways of drawing a frame can be compared call for call.
class CallLog : public Renderer {
public:
    void beginFrame(Size) override { log += "begin\n"; }
    void endFrame() override {
        log += "end\n";
        // Counted at the end of a frame, so a skipped frame leaves the number unchanged.
        ++frames;
    }
    void drawQuad(Texture* t, const Vertex (&q)[4], BlendMode blend) override { add("quad", t, q, 4, blend); }
    void drawTriangles(Texture* t, const Vertex* v, int count, BlendMode blend) override {
        add("triangles", t, v, count, blend);
    }
    Rect getVisibleRect() const override { return Rect(0, 0, 640, 1136); }
    // Lets a test play an output that needs a new frame although the scene has not changed.
    bool mustDrawNextFrame() const override { return mustDraw; }
    bool supportsClipping() const override { return true; }
    void beginClipping(float threshold, bool inverted) override {
        log += "clip " + std::to_string(threshold) + (inverted ? " inverted\n" : "\n");
    }
    void beginClippedContent() override { log += "content\n"; }
    void endClipping() override { log += "unclip\n"; }

    // Calls in the log other than the frame bracket.
    int draws() const {
        // Steps from one line start to the next and leaves out the lines of the frame bracket, so
        // "begin", one quad and "end" give 1. Clip calls count too. Each entry must end in a
        // newline: without one, find returns npos, and npos + 1 wraps to 0 and starts the loop
        // over.
        int n = 0;
        for (size_t at = 0; at < log.size(); at = log.find('\n', at) + 1)
            if (log.compare(at, 6, "begin\n") != 0 && log.compare(at, 4, "end\n") != 0) ++n;
        return n;
    }

    std::string log;
    int frames = 0;
    bool mustDraw = false;

private:
    void add(const char* what, Texture* t, const Vertex* v, int count, BlendMode blend) {
        // A line holds the texture's serial (0 for none), the blend mode and the position and
        // alpha of each vertex. Comparing logs therefore says nothing about red, green, blue or
        // texture coordinates.
        log += std::string(what) + " " + std::to_string(t ? t->getSerial() : 0) + " " +
               std::to_string(int(blend));
        for (int i = 0; i < count; ++i)
            log += " " + std::to_string(v[i].pos.x) + "," + std::to_string(v[i].pos.y) + "," +
                   std::to_string(v[i].color.a);
        log += "\n";
    }
};

// Makes a new texture at each call, so two pictures of the same size and colour are still
// different textures.
RefPtr<Texture> picture(Color4B fill = {200, 100, 50, 255}) {
    return Texture::createWithImage(Image(16, 16, fill));
}

class FrameDrawing : public RunningScene {
protected:
    // The director is shared and outlives the fixture, so it must let go of the renderer that is a
    // member here.
    void TearDown() override { Director::getInstance()->setRenderer(nullptr); }
    void attach(bool skipUnchanged) {
        Director::getInstance()->setRenderer(&out_);
        Director::getInstance()->setSkipUnchangedFrames(skipUnchanged);
    }
    // Frames that reached the renderer during n steps.
    int framesOver(int n) {
        // A difference, because the counter runs on through the whole test.
        const int before = out_.frames;
        step(1.0f / 60, n);
        return out_.frames - before;
    }
    CallLog out_;
};

}  // namespace

TEST_F(FrameDrawing, AStillScreenIsDrawnOnceAndAgainOnlyWhenSomethingShowsAChange) {
    auto sprite = Sprite::createWithTexture(picture());
    sprite->setPosition({100, 100});
    scene_->addChild(sprite);
    auto label = Label::createWithTTF("1", "fonts/JKG-M_3.ttf", 24);
    label->setPosition({300, 300});
    scene_->addChild(label);
    attach(true);
    // The first step has no earlier frame to match and draws; the other four find nothing new.
    EXPECT_EQ(framesOver(5), 1);

    // One change to the scene or the output, the number of steps to run after it, and how many of
    // those may draw. Later rows start from what earlier ones left behind, so their order matters.
    struct Change {
        const char* what;
        std::function<void()> make;
        int steps, framesDrawn;
    };
    // A single change costs one frame out of four. The move lasts 3 frames, so 3 of its 6 steps
    // draw. The output's request stays on until it is cleared, so that row runs one step only.
    const Change changes[] = {
        {"a node moves",
         [&] {
             sprite->setPosition({110, 100});
         },
         4, 1},
        {"another picture of the same size",
         [&] {
             sprite->setTexture(picture({1, 2, 3, 255}));
         },
         4, 1},
        {"a text changes", [&] { label->setString("2"); }, 4, 1},
        {"a node is hidden", [&] { sprite->setVisible(false); }, 4, 1},
        {"a move of 3 frames runs",
         [&] {
             label->runAction(MoveBy::create(3.0f / 60, {30, 0}));
         },
         6, 3},
        {"the output asks for a frame", [&] { out_.mustDraw = true; }, 1, 1},
        {"the frame is invalidated", [&] { Director::getInstance()->invalidateFrame(); }, 4, 1},
        {"nothing", [] {}, 4, 0},
    };
    for (const Change& c : changes) {
        c.make();
        EXPECT_EQ(framesOver(c.steps), c.framesDrawn) << c.what;
        out_.mustDraw = false;
        // Afterwards the screen must be still again, which catches a change that keeps causing
        // frames.
        EXPECT_EQ(framesOver(3), 0) << "after " << c.what;
    }
}

TEST_F(FrameDrawing, ASkippingDirectorDrawsExactlyTheCallsOfADirectOne) {
    auto stencil = DrawNode::create();
    stencil->drawSolidRect({0, 0}, {200, 200}, {1, 1, 1, 1});
    auto clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->setPosition({50, 50});
    scene_->addChild(clip);
    auto inside = Sprite::createWithTexture(picture());
    inside->setPosition({20, 30});
    clip->addChild(inside);
    // Rotated and half transparent, so the comparison also covers turned corners and an alpha
    // other than 255.
    auto over = Scale9Sprite::createWithTexture(picture({9, 9, 9, 128}), Rect(4, 4, 8, 8));
    over->setContentSize({120, 60});
    over->setPosition({300, 500});
    over->setRotation(30);
    scene_->addChild(over);

    attach(false);
    // A step of zero time draws without moving the scene on, so the direct and the skipping frame
    // show the same state.
    step(0);
    const std::string direct = out_.log;
    out_.log.clear();
    attach(true);
    step(0);
    EXPECT_EQ(out_.log, direct);
    // Makes sure the clip was really drawn; two logs that both lack it would also be equal.
    EXPECT_NE(direct.find("content"), std::string::npos);
}

TEST_F(FrameDrawing, NothingOfOpacityZeroReachesTheRenderer) {
    auto faded = Node::create();  // a parent faded out, as a finished FadeOut leaves it
    // Cascading carries the parent's zero down to the sprite and the label, whose own opacity is
    // untouched. The shape, the frame and the particles below are set to zero themselves.
    faded->setCascadeOpacityEnabled(true);
    faded->setOpacity(0);
    scene_->addChild(faded);
    auto sprite = Sprite::createWithTexture(picture());
    sprite->setPosition({100, 100});
    faded->addChild(sprite);
    auto label = Label::createWithTTF("faded", "fonts/JKG-M_3.ttf", 24);
    label->setPosition({300, 300});
    faded->addChild(label);
    auto shape = DrawNode::create();
    shape->drawSolidRect({0, 0}, {50, 50}, {1, 0, 0, 1});
    shape->setOpacity(0);
    scene_->addChild(shape);
    auto frame = Scale9Sprite::createWithTexture(picture(), Rect(4, 4, 8, 8));
    frame->setContentSize({80, 80});
    frame->setOpacity(0);
    scene_->addChild(frame);
    ParticleDescription d;
    d.maxParticles = 40;
    // Particles live 10 seconds, so those emitted in the half second below are still there when
    // the frame is drawn.
    d.life = {10, 0};
    d.startSize = {10, 0};
    auto particles = ParticleSystem::createWithDescription(d);
    particles->setPosition({320, 568});
    particles->setOpacity(0);
    scene_->addChild(particles);
    step(0.5f);
    // Without live particles the zero draws below would prove nothing about them.
    ASSERT_GT(particles->getParticleCount(), 0);

    // Skipping is off, so a count of 0 cannot come from a frame that was left out.
    attach(false);
    step(0);
    EXPECT_EQ(out_.draws(), 0) << out_.log;

    // Without cascading, a visible child of a transparent parent still shows; so does a
    // transparent stencil's shape, which is what a clip uses of it.
    auto plainParent = Sprite::createWithTexture(picture());
    plainParent->setOpacity(0);
    scene_->addChild(plainParent);
    plainParent->addChild(Sprite::createWithTexture(picture()));
    auto stencil = Sprite::createWithTexture(picture());
    stencil->setOpacity(0);
    auto clip = ClippingNode::create(stencil);
    clip->addChild(Sprite::createWithTexture(picture()));
    scene_->addChild(clip);
    // The transparent nodes from the first half are still in the scene and must go on adding
    // nothing to the count.
    out_.log.clear();
    step(0);
    EXPECT_EQ(out_.draws(), 3 + 3) << out_.log;  // child, stencil, content and the three clip calls
}

// Inside a clip whose mask stays, only the content that changed counts, cut to the mask; a
// changed mask makes the whole clip count.
TEST(FrameChanges, InsideAClipOnlyTheChangedContentCountsWhereTheMaskShows) {
    // One texture serves for both recordings, so they differ only in the boxes passed in.
    const RefPtr<Texture> tex = picture();
    CallLog target;
    auto quad = [&](Renderer& r, Rect box) {
        const Vertex q[4] = {{{box.getMinX(), box.getMinY()}, {255, 255, 255, 255}, {0, 1}},
                             {{box.getMaxX(), box.getMinY()}, {255, 255, 255, 255}, {1, 1}},
                             {{box.getMinX(), box.getMaxY()}, {255, 255, 255, 255}, {0, 0}},
                             {{box.getMaxX(), box.getMaxY()}, {255, 255, 255, 255}, {1, 0}}};
        r.drawQuad(tex.get(), q, BlendMode::Alpha);
    };
    // A list: mask 0..200 square; a still row, a moving item, a small clip of its own.
    auto frame = [&](FrameRecording& r, Rect mask, Rect moving) {
        r.begin(target, {640, 1136});
        quad(r, Rect(300, 300, 50, 50));  // outside the clip, still
        r.beginClipping(1, false);
        // What is drawn between beginClipping and beginClippedContent is the mask; what follows,
        // up to endClipping, is cut to it.
        quad(r, mask);
        r.beginClippedContent();
        quad(r, Rect(0, 0, 200, 40));
        quad(r, moving);
        r.beginClipping(1, false);
        quad(r, Rect(100, 100, 20, 20));
        r.beginClippedContent();
        quad(r, Rect(100, 100, 20, 20));
        r.endClipping();
        r.endClipping();
    };
    auto areas = [&](Rect maskBefore, Rect movingBefore, Rect maskNow, Rect movingNow) {
        FrameRecording before, now;
        frame(before, maskBefore, movingBefore);
        frame(now, maskNow, movingNow);
        // No result becomes an empty list, which fails the checks below, since each expects at
        // least one area.
        std::vector<Rect> got = now.changedAreas(before, 4).value_or(std::vector<Rect>{});
        // Sorted by left edge, so the checks do not depend on the order in which the areas are
        // found.
        std::sort(got.begin(), got.end(),
                  [](const Rect& a, const Rect& b) { return a.origin.x < b.origin.x; });
        return got;
    };
    // The mask ends at x = 200, which gives the second check its numbers. The old box, 190 to 210,
    // is cut to 190 to 200 and lies inside the new one, 180 to 200, so one area is left. In the
    // third check the mask grows to 210, and the area covers its old and new extent.
    const Rect mask(0, 0, 200, 200);
    // A moved item counts twice, where it was and where it is now. The still row, the inner clip
    // and the quad outside add nothing.
    EXPECT_EQ(areas(mask, Rect(10, 50, 20, 20), mask, Rect(60, 50, 20, 20)),
              (std::vector<Rect>{Rect(10, 50, 20, 20), Rect(60, 50, 20, 20)}));
    // Moving partly out of the mask: only the part inside can show.
    EXPECT_EQ(areas(mask, Rect(190, 50, 20, 20), mask, Rect(180, 50, 20, 20)),
              (std::vector<Rect>{Rect(180, 50, 20, 20)}));
    // The mask grew: everything the two clips draw.
    EXPECT_EQ(areas(mask, Rect(10, 50, 20, 20), Rect(0, 0, 210, 200), Rect(10, 50, 20, 20)),
              (std::vector<Rect>{Rect(0, 0, 210, 200)}));
}
