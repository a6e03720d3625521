/*
 * Plays timed actions on scene nodes by stepping the clock by hand, and compares what the node
 * then reports with values worked out beforehand. A table of one-second cases, each with a start
 * state, an action factory and the expected readings, feeds three tests: two half-second steps,
 * sixty small frames, and a clone taken mid-way. The tests after them build their own actions for
 * stacking, easing, blinking and acting on another node. The order is the same throughout: prepare
 * the node, run the action, step, then read, because an action changes its node during a step and
 * not when it is run.
 */
#include <functional>
#include <vector>

#include "RunningScene.h"
#include "engine/action/Actions.h"

using namespace bb;

namespace {

using Readout = std::vector<float>;
// The readers flatten a property into a list of floats, so that one comparison routine serves
// positions, angles, scales and colours alike.
Readout position(const Node& n) { return {n.getPositionX(), n.getPositionY()}; }
Readout rotation(const Node& n) { return {n.getRotation()}; }
Readout scale(const Node& n) { return {n.getScaleX(), n.getScaleY()}; }
// Putting a non-constant integer into a braced list of floats is a narrowing conversion, which the
// language rejects without the cast.
Readout opacity(const Node& n) { return {static_cast<float>(n.getOpacity())}; }
Readout color(const Node& n) {
    const Color3B c = n.getColor();
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

// Every case lasts one second and is probed halfway and at the end.
struct IntervalCase {
    const char* name;
    // Applied before the action is run, so the action finds this state as its starting point.
    std::function<void(Node&)> setup;
    // A factory and not a finished action: each call hands out a fresh object that carries no
    // progress from an earlier test or node.
    std::function<RefPtr<FiniteTimeAction>()> make;
    Readout (*read)(const Node&);
    Readout half, end;
};

// Builds the table anew on each call. The helper lambdas return setups that capture their
// arguments by copy, so a setup stays valid after both the helper and this function have returned.
std::vector<IntervalCase> intervalCases() {
    auto at = [](float x, float y) { return [=](Node& n) { n.setPosition(x, y); }; };
    auto turned = [](float deg) { return [=](Node& n) { n.setRotation(deg); }; };
    auto scaled = [](float s) { return [=](Node& n) { n.setScale(s); }; };
    auto faded = [](uint8_t o) { return [=](Node& n) { n.setOpacity(o); }; };
    auto tinted = [](Color3B c) { return [=](Node& n) { n.setColor(c); }; };
    // Two control points, then the end point, as offsets from the start. Halfway the four points
    // weigh 1/8, 3/8, 3/8 and 1/8, so x is 0.375 * 100 + 0.125 * 100 = 50 and y is 0.375 * 100 +
    // 0.375 * 100 = 75.
    const BezierConfig arch{{0, 100}, {100, 100}, {100, 0}};
    // The same curve in absolute coordinates for a node at (100, 100), so its halfway point is
    // (50, 75) shifted by 100 each way: (150, 175).
    const BezierConfig archAt100{{100, 200}, {200, 200}, {200, 100}};
    // Rotation targets are taken as given, with no shortcut the short way round: from 730 to 30
    // the halfway angle is 380. Scale-by multiplies the start, so 1.5 by 2 ends at 3 and passes
    // 2.25. Opacity is a whole number, so half of 255 reads as 128. In the clamped tint red heads
    // for 200 + 100 = 300 and stops at 255, while blue heads for -10 and stays at 0.
    return {
        {"wait", at(5, 5), [] { return DelayTime::create(1); }, position, {5, 5}, {5, 5}},
        {"move by",
         at(100, 100),
         [] {
             return MoveBy::create(1, {10, 20});
         },
         position,
         {105, 110},
         {110, 120}},
        {"move to",
         at(100, 100),
         [] {
             return MoveTo::create(1, {0, 0});
         },
         position,
         {50, 50},
         {0, 0}},
        {"jump by, one hop at its top",
         at(0, 0),
         [] {
             // A hop is a parabola on top of the straight path, so a single hop of height 50 peaks
             // exactly at half time.
             return JumpBy::create(1, {100, 0}, 50, 1);
         },
         position,
         {50, 50},
         {100, 0}},
        {"jump by, two hops between them",
         at(0, 0),
         [] {
             // With two hops the node touches down at half time, so only the straight path is
             // left: half of (100, 20).
             return JumpBy::create(1, {100, 20}, 50, 2);
         },
         position,
         {50, 10},
         {100, 20}},
        {"jump to",
         at(100, 0),
         [] {
             // The target is absolute but the height is still measured from the path: halfway from
             // x 100 to 0 is 50, lifted by 30.
             return JumpTo::create(1, {0, 0}, 30, 1);
         },
         position,
         {50, 30},
         {0, 0}},
        {"bezier by", at(0, 0), [=] { return BezierBy::create(1, arch); }, position, {50, 75}, {100, 0}},
        {"bezier to",
         at(100, 100),
         [=] { return BezierTo::create(1, archAt100); },
         position,
         {150, 175},
         {200, 100}},
        {"rotate by", turned(10), [] { return RotateBy::create(1, 90); }, rotation, {55}, {100}},
        {"rotate to, more than half a turn away: all the way round",
         turned(10),
         [] { return RotateTo::create(1, 350); },
         rotation,
         {180},
         {350}},
        {"rotate to, from several turns: spins back through them",
         turned(730),
         [] { return RotateTo::create(1, 30); },
         rotation,
         {380},
         {30}},
        {"rotate to, three turns",
         turned(0),
         [] { return RotateTo::create(1, 1080); },
         rotation,
         {540},
         {1080}},
        {"rotate to, backwards", turned(0), [] { return RotateTo::create(1, -90); }, rotation, {-45}, {-90}},
        {"rotate to, half a turn", turned(0), [] { return RotateTo::create(1, 180); }, rotation, {90}, {180}},
        {"scale by", scaled(1.5f), [] { return ScaleBy::create(1, 2); }, scale, {2.25f, 2.25f}, {3, 3}},
        {"scale by x and y",
         scaled(1),
         [] { return ScaleBy::create(1, 3, 0.5f); },
         scale,
         {2, 0.75f},
         {3, 0.5f}},
        {"scale to", scaled(2), [] { return ScaleTo::create(1, 0); }, scale, {1, 1}, {0, 0}},
        {"scale to x and y", scaled(0), [] { return ScaleTo::create(1, 1, 2); }, scale, {0.5f, 1}, {1, 2}},
        {"fade to", faded(255), [] { return FadeTo::create(1, 55); }, opacity, {155}, {55}},
        {"fade in", faded(0), [] { return FadeIn::create(1); }, opacity, {128}, {255}},
        {"fade out", faded(255), [] { return FadeOut::create(1); }, opacity, {128}, {0}},
        {"tint to",
         tinted({255, 0, 100}),
         [] {
             // Channels move independently and in either direction: red falls from 255 through 155
             // to 55, green rises from 0 through 100 to 200, blue stays at 100.
             return TintTo::create(1, {55, 200, 100});
         },
         color,
         {155, 100, 100},
         {55, 200, 100}},
        {"tint by, clamped",
         tinted({200, 100, 0}),
         [] { return TintBy::create(1, 100, -50, -10); },
         color,
         {250, 75, 0},
         {255, 50, 0}},
    };
}

// Returns void because the fatal ASSERT macros need that. A size mismatch leaves only this helper,
// before any index could run past the shorter list; the calling test goes on.
void expectReadout(const Readout& got, const Readout& want, const char* name, const char* when) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-3) << name << " " << when << " #" << i;
}

}  // namespace

class TimedActions : public RunningScene {};

// Half-second steps are exact in binary, so the second one lands on precisely one second and
// rounding plays no part here.
TEST_F(TimedActions, HalfwayAndEndValues) {
    for (const IntervalCase& c : intervalCases()) {
        auto node = addNode();
        c.setup(*node);
        node->runAction(c.make());
        step(0.5f);
        expectReadout(c.read(*node), c.half, c.name, "half");
        step(0.5f);
        expectReadout(c.read(*node), c.end, c.name, "end");
        // The action must be gone in the very step that reached its end, not one frame later.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

// 60 frames of 1/60 s do not add up to exactly 1 in floating point; the action still
// ends on the 60th frame, exactly on its end value.
TEST_F(TimedActions, EndsOnTheFrameItsDurationIsReached) {
    for (const IntervalCase& c : intervalCases()) {
        auto node = addNode();
        c.setup(*node);
        node->runAction(c.make());
        // After 59 frames about 0.983 s have passed, so the action has to be still running.
        // Without this check an action that ended too early would go unnoticed.
        step(1.0f / 60, 59);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << c.name;
        step(1.0f / 60);
        expectReadout(c.read(*node), c.end, c.name, "end");
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(TimedActions, CloneIsAnUnstartedCopyWithTheSameTag) {
    for (const IntervalCase& c : intervalCases()) {
        // Both nodes get the same setup, so the action and its clone share one expected end value
        // although they start a quarter of a second apart.
        auto original = addNode(), copy = addNode();
        c.setup(*original);
        c.setup(*copy);
        auto action = c.make();
        // Set before cloning, since the test wants the tag to be carried over to the copy.
        action->setTag(7);
        original->runAction(action);
        step(0.25f);
        // Cloned mid-way: the copy must start from the beginning on its own node.
        RefPtr<Action> twin = action->clone();
        // Fatal, because the next lines dereference the clone.
        ASSERT_TRUE(twin) << c.name;
        EXPECT_EQ(twin->getTag(), 7) << c.name;
        copy->runAction(twin);
        // Brings the first action to 1 s and the clone to only 0.75 s. The clone needs the further
        // 0.25 s below; had it inherited the progress, it would have finished early.
        step(0.75f);
        expectReadout(c.read(*original), c.end, c.name, "original");
        step(0.25f);
        expectReadout(c.read(*copy), c.end, c.name, "copy");
    }
}

// The first step counts in full and is not spent on merely starting the action: after 0.25 s the
// move has covered a quarter of 100, that is 25.
TEST_F(TimedActions, StartedBeforeAFrameHasAdvancedThatFramesTime) {
    auto node = addNode();
    auto move = MoveBy::create(1, {100, 0});
    node->runAction(move);
    step(0.25f);
    EXPECT_FLOAT_EQ(move->getElapsed(), 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
}

// A duration that cannot be divided by must still produce the end value, and in one step. The
// position is compared exactly, so a not-a-number result would fail as well.
TEST_F(TimedActions, ZeroOrNegativeDurationFinishesOnTheFirstStep) {
    for (float duration : {0.0f, -1.0f}) {
        auto node = addNode();
        node->runAction(MoveTo::create(duration, {40, 40}));
        step(1.0f / 60);
        EXPECT_EQ(node->getPosition(), Vec2(40, 40)) << duration;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

// "By" actions add what changed since their last update to their start, so actions on
// one property at once add up, in any order, and code that moves the node is kept.
TEST_F(TimedActions, RelativeActionsStack) {
    struct StackCase {
        const char* name;
        // Factories again, because each pair is run twice, once in either order, and needs new
        // actions each time.
        std::function<RefPtr<FiniteTimeAction>()> first, second;
        Readout (*read)(const Node&);
        Readout half, end;
    };
    // Each expected value is the start plus the sum of both changes. For the two scale-bys,
    // starting from 1, doubling adds 1 and tripling adds 2, so the end is 4 and not the product 6,
    // and halfway it is 1 + 0.5 + 1 = 2.5.
    const StackCase cases[] = {
        {"two moves",
         [] {
             return MoveBy::create(1, {100, 0});
         },
         [] {
             return MoveBy::create(1, {0, 50});
         },
         position,
         {50, 25},
         {100, 50}},
        {"move and hop",
         [] {
             return MoveBy::create(1, {100, 0});
         },
         [] {
             return JumpBy::create(1, {0, 0}, 40, 1);
         },
         position,
         {50, 40},
         {100, 0}},
        {"hop and move to",
         [] {
             return JumpBy::create(1, {0, 0}, 40, 1);
         },
         [] {
             // The absolute move stacks too: it contributes its own change of -50 by half time and
             // leaves the hop's height of 40 in place.
             return MoveTo::create(1, {-100, 0});
         },
         position,
         {-50, 40},
         {-100, 0}},
        {"bezier and move",
         [] {
             return BezierBy::create(1, {{0, 100}, {100, 100}, {100, 0}});
         },
         [] {
             return MoveBy::create(1, {-100, 0});
         },
         position,
         {0, 75},
         {0, 0}},
        {"two turns",
         [] { return RotateBy::create(1, 90); },
         [] { return RotateBy::create(1, -30); },
         rotation,
         {30},
         {60}},
        {"two scale-bys add their changes",
         [] { return ScaleBy::create(1, 2); },
         [] { return ScaleBy::create(1, 3); },
         scale,
         {2.5f, 2.5f},
         {4, 4}},
    };
    for (const StackCase& c : cases) {
        // Running each pair in both orders shows that the order of stepping within a frame does
        // not affect the sum.
        for (bool swapped : {false, true}) {
            auto node = addNode();
            node->runAction(swapped ? c.second() : c.first());
            node->runAction(swapped ? c.first() : c.second());
            step(0.5f);
            expectReadout(c.read(*node), c.half, c.name, "half");
            step(0.5f);
            expectReadout(c.read(*node), c.end, c.name, "end");
        }
    }
}

TEST_F(TimedActions, AMoveKeepsWhereCodePutTheNodeMeanwhile) {
    auto node = addNode({0, 0});
    node->runAction(MoveBy::create(1, {100, 0}));
    step(0.5f);
    // Shifts the node by hand at half time. The move must add its remaining 50 to this new place,
    // giving (100, 300); writing start plus progress would drop the 300.
    node->setPosition(node->getPosition() + Vec2{0, 300});
    step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 300));
}

TEST_F(TimedActions, EasedMovesFollowTheirCurveAndEndOnTheTarget) {
    struct EaseCase {
        const char* name;
        std::function<RefPtr<FiniteTimeAction>(RefPtr<FiniteTimeAction>)> wrap;
        float at, expected;  // x of a 100-point move at that time
    };
    // The inner move covers 100 points, so x is the eased progress in percent. With rate 2,
    // ease-in squares the time (0.5 gives 25) and ease-out takes the root (70.7107). In-out halves
    // the squared double time: at 0.25 that is 0.5 * 0.5 * 0.5 = 12.5 percent, mirrored to 87.5 at
    // 0.75. Sine-in is 1 - cos(45 degrees). A rate of 0 falls back to plain linear time.
    const EaseCase cases[] = {
        {"in", [](auto a) { return EaseIn::create(a, 2); }, 0.5f, 25},
        {"out", [](auto a) { return EaseOut::create(a, 2); }, 0.5f, 70.7107f},
        {"in-out, first half", [](auto a) { return EaseInOut::create(a, 2); }, 0.25f, 12.5f},
        {"in-out, second half", [](auto a) { return EaseInOut::create(a, 2); }, 0.75f, 87.5f},
        {"sine in", [](auto a) { return EaseSineIn::create(a); }, 0.5f, 29.2893f},
        {"sine out", [](auto a) { return EaseSineOut::create(a); }, 0.5f, 70.7107f},
        {"sine in-out", [](auto a) { return EaseSineInOut::create(a); }, 0.25f, 14.6447f},
        {"bad rate runs linearly", [](auto a) { return EaseIn::create(a, 0); }, 0.5f, 50},
    };
    for (const EaseCase& c : cases) {
        auto node = addNode();
        node->runAction(c.wrap(MoveBy::create(1, {100, 0})));
        step(c.at);
        EXPECT_NEAR(node->getPositionX(), c.expected, 1e-3) << c.name;
        // Completes the second from whichever sample time the case used, so the curve must meet
        // the target exactly at its end.
        step(1 - c.at);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(TimedActions, BlinkTogglesAndEndsInTheOriginalVisibility) {
    // Two blinks over 1 s: hidden for the first half of each quarter-second pair.
    const std::pair<float, bool> samples[] = {{0.1f, false}, {0.35f, true}, {0.6f, false}, {0.85f, true}};
    // The samples are the same for both start states: blinking sets visibility by time and does
    // not invert what it found. Only the final state depends on the start.
    for (bool startVisible : {true, false}) {
        auto node = addNode();
        node->setVisible(startVisible);
        node->runAction(Blink::create(1, 2));
        float now = 0;
        for (auto [at, visible] : samples) {
            // Steps take a time difference, so the previous sample time is subtracted. The samples
            // lie inside the phases, away from the switches at 0.25, 0.5 and 0.75, where rounding
            // could tip the result.
            step(at - now);
            now = at;
            EXPECT_EQ(node->isVisible(), visible) << at;
        }
        step(1 - now);
        EXPECT_EQ(node->isVisible(), startVisible);
    }
}

TEST_F(TimedActions, StoppedBlinkRestoresVisibility) {
    auto node = addNode();
    node->runAction(Blink::create(1, 2))->setTag(3);
    step(0.1f);
    // Confirms that the stop really comes during a hidden phase; otherwise the check below would
    // pass without any restoring.
    ASSERT_FALSE(node->isVisible());
    node->stopActionByTag(3);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(TimedActions, TargetedActionRunsOnTheOtherNode) {
    auto runner = addNode(), other = addNode();
    runner->runAction(TargetedAction::create(other, MoveBy::create(1, {80, 0})));
    step(0.5f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 40);
    EXPECT_FLOAT_EQ(runner->getPositionX(), 0);
    // The other node leaving the scene neither ends the action nor frees the node under it.
    WeakPtr<Node> watch = other;
    // Takes the node out of the scene and then drops the test's own handle, so from here on the
    // running action is what keeps it alive.
    other->removeFromParent();
    other.reset();
    step(0.25f);
    ASSERT_TRUE(watch);
    // Three quarters of 80: the move went on although its node has left the scene.
    EXPECT_FLOAT_EQ(watch->getPositionX(), 60);
    step(0.25f);
    EXPECT_FALSE(watch) << "released with the finished action";
}
