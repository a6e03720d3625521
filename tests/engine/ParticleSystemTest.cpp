/*
 * Steps particle systems through a live scene in fixed time slices and compares counts, lifetimes,
 * motion, quads and textures with numbers worked out by hand. A case usually takes the spread-free
 * description from steady(), changes a few fields and passes it to add(), which seeds, places and
 * attaches the system before the first step. Time moves only through step(), so the expected
 * values follow from the frame count. drawn() plugs a recording renderer into the director for one
 * zero-length step, which shows the quads without ageing anything. Loops detach their system at
 * the end of a pass because the passes share one scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ParticleFiles.h"
#include "RunningScene.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/ParticleSystem.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

using namespace bb;
using namespace bb::test;
using D = ParticleDescription;

namespace {

// Frames of 1/8 s keep the arithmetic exact: one particle per frame at 8 per second.
constexpr float kFrame = 0.125f;

// A plain emitter: no spread anywhere, particles stand still unless a case says otherwise.
D steady(int maxParticles, float life, float duration = -1) {
    // The emission rate follows from two of these fields: maxParticles / life per second.
    // steady(80, 10) therefore gives 8 per second, one per kFrame. A duration of -1 means the
    // system emits until it is stopped.
    D d;
    d.maxParticles = maxParticles;
    d.life = {life, 0};
    d.duration = duration;
    d.startSize = {10, 0};
    return d;
}

// Records what nodes draw, so quads can be checked without a screen.
class RecordingRenderer : public Renderer {
public:
    struct Quad {
        Texture* texture;
        Vertex corners[4];
        BlendMode blend;
        // Corners 0 and 3 lie diagonally opposite, so their mean is the middle even for a rotated
        // quad. Corners 0 and 1 share an edge, which is what width() relies on.
        Vec2 centre() const { return (corners[0].pos + corners[3].pos) * 0.5f; }
        float width() const { return corners[0].pos.distance(corners[1].pos); }
    };
    void drawQuad(Texture* texture, const Vertex (&corners)[4], BlendMode blend) override {
        // The corners are copied because the array belongs to the caller and the checks run after
        // the draw call has returned. The texture is kept as a plain pointer and is not owned
        // here.
        Quad q{texture, {corners[0], corners[1], corners[2], corners[3]}, blend};
        quads.push_back(q);
    }
    // Triangles are dropped, so a system counts as drawn in these tests only when its particles
    // arrive through drawQuad.
    void drawTriangles(Texture*, const Vertex*, int, BlendMode) override {}
    Rect getVisibleRect() const override { return Rect(0, 0, 640, 1136); }
    std::vector<Quad> quads;
};

class ParticleScene : public RunningScene {
protected:
    // The seed is set before any step, so no random number has been drawn yet, and a test may
    // still replace it with its own right after this call. Without a parent the system goes
    // straight under the scene.
    RefPtr<ParticleSystem> add(const D& d, Vec2 at = {320, 568}, Node* parent = nullptr) {
        auto system = ParticleSystem::createWithDescription(d);
        system->setSeed(7);
        system->setPosition(at);
        (parent ? parent : scene_.get())->addChild(system);
        return system;
    }
    // A step of 0 draws the scene but neither ages particles nor emits new ones. The recorder
    // lives on this stack frame, so the director must let go of it before the function returns.
    std::vector<RecordingRenderer::Quad> drawn() {
        RecordingRenderer r;
        Director::getInstance()->setRenderer(&r);
        Director::getInstance()->step(0);
        Director::getInstance()->setRenderer(nullptr);
        return r.quads;
    }
    // Particle positions are given in the system's own node space. Converting them here lets tests
    // compare places after the system or its parent has moved.
    Vec2 worldOf(const ParticleSystem& s, int i) const {
        return s.convertToWorldSpace(s.getParticlePosition(i));
    }
};

}  // namespace

TEST_F(ParticleScene, EmitsMaxParticlesOverLifespanPerSecondUntilTheDurationEnds) {
    struct Case {
        int maxParticles;
        float life, duration, seconds;
        int expected;
    };
    // With 80 particles and a life of 10 the rate is 8 per second: 1 s is 8 frames and gives 8,
    // 2.5 s is 20 frames and gives 20. With 16 and a life of 1 it is 2 per frame, and 7 visible
    // frames make 14.
    const Case cases[] = {
        {80, 10, -1, 1, 8},   {80, 10, -1, 2.5f, 20},  // 8 per second, none dies yet
        {80, 10, 0.5f, 3, 4},                          // stops after half a second
        {16, 1, -1, 5, 14},  // 2 a frame, each seen for 7 frames: the pool keeps near its size
        {0, 1, -1, 1, 0},     {80, 10, 0, 1, 0},  // nothing to emit, or no time to emit it
        {80, 0, -1, 1, 0},                        // no life, no rate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxParticles << " " << c.life << " " << c.duration);
        auto system = add(steady(c.maxParticles, c.life, c.duration));
        // The sum of 0.125 steps has no rounding error, so one second is exactly 8 passes and the
        // loop cannot slip in an extra frame.
        for (float t = 0; t < c.seconds; t += kFrame) step(kFrame);
        EXPECT_EQ(system->getParticleCount(), c.expected);
        // Being active depends on the duration alone: an endless system with nothing to emit still
        // counts as active, while a duration of 0 is over at once.
        EXPECT_EQ(system->isActive(), c.duration < 0 || c.duration > c.seconds);
        system->removeFromParent();
    }
}

TEST_F(ParticleScene, PoolNeverHoldsMoreThanMaxParticles) {
    D d = steady(40, 1.0f);
    // Lives now range from 0.1 to 1.9 s while the rate stays at 40 per second, so births can
    // outrun deaths and the limit really comes into play.
    d.life.variance = 0.9f;  // some live almost twice as long as the rate counts on
    auto system = add(d);
    int most = 0;
    // 120 frames of 1/60 s make 2 s, longer than the longest possible life, so the peak is taken
    // after old particles have begun to be replaced.
    for (int i = 0; i < 120; ++i) {
        step(1.0f / 60);
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_LE(most, 40);
    // The lower bound keeps the test from passing with a pool that stays nearly empty.
    EXPECT_GE(most, 32);
}

TEST_F(ParticleScene, FiniteSystemRemovesItselfOnceTheDurationIsOverAndTheLastParticleDied) {
    for (const bool autoRemove : {true, false}) {
        SCOPED_TRACE(autoRemove);
        // Only a weak handle survives the block below. A strong one would keep the system alive
        // and hide whether removal from the scene frees it.
        WeakPtr<ParticleSystem> weak;
        {
            // One particle a frame for the first four frames; the last one is gone after frame 11.
            auto system = add(steady(8, 1.0f, 0.5f));
            system->setAutoRemoveOnFinish(autoRemove);
            weak = system;
        }
        step(kFrame, 6);  // 0.75 s: no longer emitting, particles still flying
        ASSERT_TRUE(weak);
        EXPECT_FALSE(weak->isActive());
        EXPECT_GT(weak->getParticleCount(), 0);
        EXPECT_EQ(weak->getParent(), scene_.get());
        // Ten frames in. A particle is seen for 7 frames, so those born in frames 1, 2 and 3 are
        // gone by frames 8, 9 and 10, and the one from frame 4 is left.
        step(kFrame, 4);  // 1.25 s
        ASSERT_TRUE(weak);
        EXPECT_EQ(weak->getParent(), scene_.get());
        EXPECT_EQ(weak->getParticleCount(), 1);
        step(kFrame);  // 1.375 s
        if (autoRemove) {
            EXPECT_FALSE(weak) << "removed and freed";
        } else {
            // Without auto-removal the scene still owns the finished system, so the weak handle
            // stays valid until it is detached by hand.
            ASSERT_TRUE(weak);
            EXPECT_TRUE(weak->isFinished());
            EXPECT_EQ(weak->getParent(), scene_.get());
            weak->removeFromParent();
        }
    }
}

TEST_F(ParticleScene, EndlessSystemStaysUntilStoppedThenRunsOut) {
    auto system = add(steady(16, 1.0f));
    system->setAutoRemoveOnFinish(true);
    // 80 frames are 10 s, ten full lives, which shows that auto-removal does not touch a system
    // that is still emitting.
    step(kFrame, 80);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParent(), scene_.get());
    system->stopSystem();
    // Nine frames are 1.125 s, just over the life of 1 s, so even particles born right before the
    // stop have died. The local handle keeps the detached system alive for the restart.
    step(kFrame, 9);
    EXPECT_EQ(system->getParent(), nullptr);

    // Restarting brings it back to life.
    scene_->addChild(system);
    system->resetSystem();
    // Two frames at 2 particles each give the 4 expected below, so nothing is left over from the
    // first run.
    step(kFrame, 2);
    EXPECT_EQ(system->getParticleCount(), 4);
    EXPECT_EQ(system->getParent(), scene_.get());
}

TEST_F(ParticleScene, UnusableFileGivesAnEmptySystemThatLeavesOnItsFirstFrame) {
    ScratchDir dir;
    // One file is no XML at all, the other is well formed but has an array where the dictionary
    // belongs, and the first path in the list does not exist. All three must end the same way.
    writeFile(dir.file("garbage.plist"), "\x89PNG not a plist");
    writeFile(dir.file("array.plist"), "<plist><array/></plist>");
    const std::string cases[] = {dir.file("nowhere.plist"), dir.file("garbage.plist"),
                                 dir.file("array.plist")};
    for (const std::string& file : cases) {
        // A new capture for each file makes the single expected problem belong to that file alone.
        LogCapture log;
        auto system = ParticleSystem::create(file);
        ASSERT_TRUE(system) << file;
        EXPECT_EQ(log.problems().size(), 1u) << log.joined();
        EXPECT_TRUE(system->isFinished());
        system->setAutoRemoveOnFinish(true);
        scene_->addChild(system);
        step(kFrame);
        EXPECT_EQ(system->getParent(), nullptr) << file;
        EXPECT_EQ(system->getParticleCount(), 0);
    }
}

TEST_F(ParticleScene, GravityModeParticlesFlyAccelerateAndFall) {
    struct Case {
        const char* what;
        float speed, angle;
        Vec2 gravity;
        float radial, tangential;
        Vec2 expected;  // after one second
    };
    // Distances follow v*t + a*t*t/2 with t = 1: thrown up gives 100 - 50 = 50, pushed outward
    // gives -(10 + 50) = -60, pulled inward gives 100 - 50 = 50. The outward case needs its small
    // speed, since a particle resting on the emitter has no outward direction.
    const Case cases[] = {
        {"straight", 100, 0, {}, 0, 0, {100, 0}},
        {"thrown up", 100, 90, {0, -100}, 0, 0, {0, 50}},
        {"pushed outward", 10, 180, {}, 100, 0, {-60, 0}},
        {"pulled inward", 100, 0, {}, -100, 0, {50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D d = steady(240, 5);  // one particle every 5 frames; the first lives past the check
        d.speed = {c.speed, 0};
        d.angle = {c.angle, 0};
        d.gravity = c.gravity;
        d.radialAccel = {c.radial, 0};
        d.tangentialAccel = {c.tangential, 0};
        auto system = add(d);
        system->setSeed(1);
        while (system->getParticleCount() == 0) step(1.0f / 240);
        // The start is measured rather than assumed, because the particle may already have moved
        // in the frame it was born. Index 0 must stay the same particle during the 240 frames,
        // which holds while the oldest one is alive and keeps its place.
        const Vec2 born = system->getParticlePosition(0);
        step(1.0f / 240, 240);
        const Vec2 moved = system->getParticlePosition(0) - born;
        EXPECT_NEAR(moved.x, c.expected.x, 2.0f);
        EXPECT_NEAR(moved.y, c.expected.y, 2.0f);
        system->removeFromParent();
    }
}

TEST_F(ParticleScene, TangentialAccelerationTurnsParticlesCounterClockwise) {
    D d = steady(240, 5);
    d.speed = {100, 0};
    d.tangentialAccel = {200, 0};
    auto system = add(d);
    while (system->getParticleCount() == 0) step(1.0f / 240);
    // Half a second at speed 100 is a path of about 50, the length checked below.
    step(1.0f / 240, 120);
    const Vec2 p = system->getParticlePosition(0);
    EXPECT_GT(p.y, 10.0f);                  // bent up from a rightward flight
    EXPECT_NEAR(p.length(), 50.0f, 10.0f);  // at about its speed: the turn does not speed it up much
}

TEST_F(ParticleScene, RadiusModeParticlesCircleTheEmitterWhileTheRadiusShrinks) {
    D d = steady(8, 1);
    d.emitterMode = D::EmitterMode::Radius;
    d.angle = {0, 0};
    d.startRadius = {100, 0};
    d.endRadius = {0, 0};
    d.rotatePerSecond = {90, 0};
    auto system = add(d);
    step(kFrame);  // the first particle is born and one frame old
    // At frame 4 the age is 0.5, so the radius is 50 and the angle 45 degrees, which puts the
    // particle near (35.4, 35.4). The loop ends at 7 because a particle with a life of 1 s is seen
    // for 7 frames only.
    for (int frames = 1; frames <= 7; ++frames) {
        SCOPED_TRACE(frames);
        const float age = frames * kFrame;
        const float radius = 100 * (1 - age), angle = degToRad(90 * age);
        const Vec2 p = system->getParticlePosition(0);
        EXPECT_NEAR(p.x, radius * std::cos(angle), 0.01f);
        EXPECT_NEAR(p.y, radius * std::sin(angle), 0.01f);
        step(kFrame);
    }
}

TEST_F(ParticleScene, PositionTypeDecidesWhatAParticleFollows) {
    struct Case {
        D::PositionType type;
        Vec2 shift;  // of a resting particle after its parent moves by (50, 0) and the emitter by (0, 30)
    };
    const Case cases[] = {
        {D::PositionType::Free, {0, 0}},
        {D::PositionType::Relative, {50, 0}},
        {D::PositionType::Grouped, {50, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        auto parent = addNode({100, 100});
        D d = steady(80, 10);
        d.positionType = c.type;
        // The emitter sits at (20, 20) inside a parent at (100, 100), hence the world position of
        // (120, 120) below.
        auto system = add(d, {20, 20}, parent.get());
        step(kFrame);
        ASSERT_EQ(system->getParticleCount(), 1);
        const Vec2 before = worldOf(*system, 0);
        EXPECT_TRUE(before.fuzzyEquals({120, 120}, 0.01f));
        parent->setPosition(150, 100);
        system->setPosition(20, 50);
        // No step lies between the moves and this read. For Free the position in node space
        // therefore has to change against the node's movement, so that converting it with the new
        // transform still yields the old world place.
        EXPECT_TRUE((worldOf(*system, 0) - before).fuzzyEquals(c.shift, 0.01f));
        // Drawing puts it at the same place.
        const auto quads = drawn();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_TRUE(quads[0].centre().fuzzyEquals(before + c.shift, 0.01f));
        parent->removeFromParent();
    }
}

TEST_F(ParticleScene, SameSeedGivesTheSameEffect) {
    D d = steady(200, 1);
    d.speed = {100, 50};
    d.angle = {90, 180};
    d.life.variance = 0.5f;
    d.sourcePositionVariance = {20, 5};
    auto positions = [&](uint32_t seed) {
        auto system = add(d);
        // Replaces the seed that add() has set. This works only before the first step, while no
        // particle has been created.
        system->setSeed(seed);
        // 90 frames are 1.5 s against a mean life of 1 s, so deaths and the slots they free are
        // part of what must repeat.
        step(1.0f / 60, 90);
        std::vector<Vec2> out;
        for (int i = 0; i < system->getParticleCount(); ++i) out.push_back(system->getParticlePosition(i));
        system->removeFromParent();
        return out;
    };
    const auto a = positions(42), b = positions(42), c = positions(43);
    ASSERT_FALSE(a.empty());
    // The vectors are compared exactly: the same seed has to give the same random draws in the
    // same order.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleScene, QuadsCarrySizeColourAndTheNodesLook) {
    D d = steady(8, 1);
    d.startSize = {20, 0};
    d.finishSize = {40, 0};
    d.startColor = {1, 0, 0, 1};
    d.finishColor = {0, 0, 1, 0.5f};
    d.blend = BlendMode::Additive;
    auto system = add(d);
    system->setScale(2);
    system->setOpacity(128);
    step(kFrame, 4);  // the oldest particle is half its life old
    const auto quads = drawn();
    ASSERT_EQ(quads.size(), 4u);
    // Quads come in order of birth, so the first belongs to the oldest particle. At half its life
    // its size is (20 + 40) / 2 = 30, doubled by the node scale, and its alpha is 0.75 * 128 = 96.
    const auto& oldest = quads[0];
    EXPECT_NEAR(oldest.width(), 2 * 30, 0.01f);
    EXPECT_EQ(oldest.corners[0].color, Color4B(128, 0, 128, 96));  // halfway red to blue, opacity halved
    for (const auto& q : quads) {
        EXPECT_EQ(q.texture, system->getTexture());
        EXPECT_EQ(q.blend, BlendMode::Additive);
        EXPECT_TRUE(q.centre().fuzzyEquals({320, 568}, 0.01f));
    }
    // A finish size of -1 keeps the start size.
    d.finishSize = {-1, 0};
    auto same = add(d, {100, 100});
    step(kFrame, 4);
    // With the first system gone, the first recorded quad belongs to the new one. Taking -1 as a
    // real finish size would give 9.5 at half life instead of 20.
    system->removeFromParent();
    EXPECT_NEAR(drawn()[0].width(), 20, 0.01f);
}

TEST_F(ParticleScene, EmbeddedPictureBecomesTheTextureAndMissingOnesFallBackToADot) {
    ScratchDir dir;
    // Plain file names are looked up from here on in the scratch folder. FileUtils is shared by
    // the whole process, so the search paths are reset at the end.
    FileUtils::getInstance()->setAssetRoot(dir.path());
    const std::string picture = packBase64(pngBytes(6, 3, 0, 255, 0, 255), Packing::Gzip);
    // This file also names a picture that does not exist. The embedded one must win, and without a
    // logged problem.
    writeFile(dir.file("embedded.plist"), plistOf({{"maxParticles", integer(4)},
                                                   {"textureFileName", text("not_there.png")},
                                                   {"textureImageData", text(picture)}}));
    writeFile(dir.file("named.plist"),
              plistOf({{"maxParticles", integer(4)}, {"textureFileName", text("tex/spark.png")}}));
    writeFile(dir.file("lost.plist"),
              plistOf({{"maxParticles", integer(4)}, {"textureFileName", text("lost.png")}}));
    // Pictures that exist, but outside the folders a picture is looked up in.
    ScratchDir elsewhere;
    // Blue and 7 x 7, so it differs from the 32 x 32 white dot in both size and colour if it gets
    // loaded.
    Image(7, 7, {0, 0, 255, 255}).saveToFile(elsewhere.file("private.png"));
    const std::string climb =
        "../" + std::filesystem::path(elsewhere.path()).filename().string() + "/private.png";
    writeFile(
        dir.file("absolute.plist"),
        plistOf({{"maxParticles", integer(4)}, {"textureFileName", text(elsewhere.file("private.png"))}}));
    writeFile(dir.file("climbing.plist"),
              plistOf({{"maxParticles", integer(4)}, {"textureFileName", text(climb)}}));
    // The bytes are packed correctly, so unpacking works and it is the picture format that gets
    // refused.
    const std::vector<uint8_t> notAPicture = {'<', 's', 'v', 'g', '>'};
    writeFile(dir.file("odd.plist"),
              plistOf({{"maxParticles", integer(4)},
                       {"textureImageData", text(packBase64(notAPicture, Packing::Gzip))}}));
    std::filesystem::create_directories(dir.file("tex"));
    Image(5, 5, {255, 0, 0, 255}).saveToFile(dir.file("tex/spark.png"));

    struct Case {
        const char* file;
        int width, height;
        Color4B pixel;
        size_t problems;
    };
    const Case cases[] = {
        {"embedded.plist", 6, 3, {0, 255, 0, 255}, 0},
        {"named.plist", 5, 5, {255, 0, 0, 255}, 0},
        {"lost.plist", 32, 32, {255, 255, 255, 255}, 1},      // the soft dot, white at its centre
        {"absolute.plist", 32, 32, {255, 255, 255, 255}, 2},  // refused, then the soft dot
        {"climbing.plist", 32, 32, {255, 255, 255, 255}, 2},
        {"odd.plist", 32, 32, {255, 255, 255, 255}, 2},  // only PNG and TIFF are taken from the file
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto system = ParticleSystem::create(c.file);
        ASSERT_TRUE(system->getTexture()) << c.file;
        Texture* t = system->getTexture();
        EXPECT_EQ(t->getPixelsWide(), c.width) << c.file;
        EXPECT_EQ(t->getPixelsHigh(), c.height) << c.file;
        // On an even size such as 32 the pixel (16, 16) lies half a pixel off the true middle, so
        // the tolerance below leaves room for the dot's soft falloff.
        const Color4B centre = t->getPixels()->getPixel(c.width / 2, c.height / 2);
        for (const auto& [got, want] : {std::pair{centre.r, c.pixel.r},
                                        {centre.g, c.pixel.g},
                                        {centre.b, c.pixel.b},
                                        {centre.a, c.pixel.a}})
            EXPECT_NEAR(got, want, 2) << c.file;
        EXPECT_EQ(log.problems().size(), c.problems) << log.joined();
    }
    FileUtils::getInstance()->resetSearchPaths();
}
