// Motion's own verbs on a plain node of a running scene, probed at chosen times.
#include <gtest/gtest.h>

#include "engine/RunningScene.h"
#include "game/core/Motion.h"

namespace bb::test {
namespace {

constexpr float kFrame = 0.05f;
constexpr float kNear = 0.01f;

class MotionSteps : public RunningScene {
protected:
    // Steps frames until `t` seconds have passed since the motion was started.
    void runTo(float t) {
        // The half-frame margin stops at the frame nearest to t despite rounding in the summed
        // time: for 0.25 it steps at 0.20 (0.225 < 0.25) and stops at 0.25. Time only moves
        // forward, so probes must come in rising order.
        while (elapsed_ + kFrame / 2 < t) {
            step(kFrame);
            elapsed_ += kFrame;
        }
    }
    // Has to be set back to 0 whenever a test starts another motion.
    float elapsed_ = 0;
};

TEST_F(MotionSteps, PlaceBlinkAndTwoAxisScaleActAtTheirTimes) {
    auto node = addNode({0, 0});
    Motion()
        .moveTo({100, 0}, 0.2f)  // 0.0 - 0.2
        .place({0, 50})          // 0.2
        .blink(0.4f, 2)          // 0.2 - 0.6, hidden for the first half of each 0.2 s blink
        .scaleTo(2, 0.5f, 0.2f)  // 0.6 - 0.8
        .runOn(node.get());
    struct Probe {
        float t;
        Vec2 position;
        bool visible;
        float scaleX, scaleY;
    };
    // Probes fall inside the steps, not on their borders. At 0.1 the move is half done, so x is
    // 50; 0.25 and 0.45 lie in the hidden halves of the two blinks and 0.35 in a visible one; at
    // 0.7 the scales are halfway, 1.5 and 0.75.
    const Probe probes[] = {
        {0.1f, {50, 0}, true, 1, 1},   {0.25f, {0, 50}, false, 1, 1},      {0.35f, {0, 50}, true, 1, 1},
        {0.45f, {0, 50}, false, 1, 1}, {0.7f, {0, 50}, true, 1.5f, 0.75f}, {0.9f, {0, 50}, true, 2, 0.5f},
    };
    for (const Probe& p : probes) {
        runTo(p.t);
        EXPECT_NEAR(node->getPositionX(), p.position.x, kNear) << "t=" << p.t;
        EXPECT_NEAR(node->getPositionY(), p.position.y, kNear) << "t=" << p.t;
        EXPECT_EQ(node->isVisible(), p.visible) << "t=" << p.t;
        EXPECT_NEAR(node->getScaleX(), p.scaleX, kNear) << "t=" << p.t;
        EXPECT_NEAR(node->getScaleY(), p.scaleY, kNear) << "t=" << p.t;
    }
}

TEST_F(MotionSteps, ATaggedRunCanBeFoundAndStoppedByItsTag) {
    constexpr int kTag = 7;
    const Motion bob = Motion().move({0, 100}, 0.5f).move({0, -100}, 0.5f);
    struct Case {
        const char* name;
        bool forever;
        float stillRunningAt;  // later than the steps last, only for ever
    };
    // One round lasts 1 s. At 0.75 the node is halfway down again, and at 2.25 halfway up in the
    // third round, so both cases expect y = 50.
    const Case cases[] = {{"once", false, 0.75f}, {"for ever", true, 2.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = addNode({0, 0});
        elapsed_ = 0;
        // Works on a copy so that the shared motion stays untagged for the next case.
        Motion tagged = bob;
        tagged.tagged(kTag);
        if (c.forever) {
            tagged.runForeverOn(node.get());
        } else {
            tagged.runOn(node.get());
        }
        runTo(c.stillRunningAt);
        ASSERT_NE(node->getActionByTag(kTag), nullptr);
        EXPECT_NEAR(node->getPositionY(), 50, kNear);
        node->stopActionByTag(kTag);
        runTo(c.stillRunningAt + 0.5f);
        EXPECT_NEAR(node->getPositionY(), 50, kNear) << "stopped where it was";
        // Stopping by tag must leave no action behind on the node, also when the motion was
        // repeating.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

}  // namespace
}  // namespace bb::test
