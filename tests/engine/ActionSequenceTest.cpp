/*
 * Checks actions built from other actions: sequences, spawns, repeats and easings, together with
 * the instant steps placed in them. The central rule is that time is not lost at a boundary: what
 * one action leaves of a frame goes to the next, so a long frame can finish several steps and must
 * still fire each instant step the right number of times. Positions measure how much time reached
 * each part, and journal letters record which instants fired and in what order. The last test
 * feeds in null and empty input.
 */
#include <string>
#include <vector>

#include "RunningScene.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

using namespace bb;

class ActionSequence : public JournalScene {};

TEST_F(ActionSequence, CallBackAfterAWaitFiresOnTheFrameTheWaitEnds) {
    struct Case {
        float wait, dt;
        // The frame in which the call-back is expected, counted from 1.
        int frame;
    };
    // The frame is the wait divided by the frame time: 0.1 s at 1/60 s gives 6. Sums such as seven
    // times 0.1 are not exact in floating point, yet the call-back must not slip to the eighth
    // frame. A wait of zero fires in the first frame.
    const Case cases[] = {{0.1f, 1.0f / 60, 6}, {0.5f, 1.0f / 60, 30}, {0.1f, 1.0f / 30, 3},
                          {0, 1.0f / 60, 1},    {1.0f, 0.25f, 4},      {0.3f, 0.1f, 3},
                          {0.7f, 0.1f, 7}};
    for (const Case& c : cases) {
        auto node = addNode();
        // The frame counter runs on across cases, so the first frame of this one is noted in order
        // to turn the absolute number into a count.
        const int firstFrame = frame_ + 1;
        int firedAt = 0;
        node->runAction(
            Sequence::create(DelayTime::create(c.wait), CallFunc::create([&] { firedAt = frame_; })));
        step(c.dt, c.frame);
        // If the first frame is 11 and the call-back fires in frame 16, the count is 16 - 11 + 1 =
        // 6. A call-back that did not fire leaves 0, which matches no case.
        EXPECT_EQ(firedAt - firstFrame + 1, c.frame) << "wait " << c.wait << " dt " << c.dt;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "the sequence ends in the same frame";
    }
}

TEST_F(ActionSequence, LeftoverTimeGoesToTheNextActionInTheSameFrame) {
    auto node = addNode();
    node->runAction(Sequence::create(MoveBy::create(0.1f, {100, 0}), MoveBy::create(0.1f, {0, 100})));
    // The first move uses 0.1 s and hands on 0.05 s, half of the second move, hence y of 50.
    step(0.15f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);

    // Through nested sequences as well.
    auto nested = addNode();
    nested->runAction(
        Sequence::create(Sequence::create(MoveBy::create(0.1f, {100, 0}), MoveBy::create(0.1f, {0, 100})),
                         MoveBy::create(0.1f, {-100, 0})));
    // The inner sequence takes 0.2 s and passes 0.05 s out to its parent, whose last move gets
    // half of its -100 done: x is 100 - 50.
    step(0.25f);
    EXPECT_NEAR(nested->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(nested->getPositionY(), 100, 1e-3);
}

TEST_F(ActionSequence, ToActionsReadTheirStartWhenTheSequenceReachesThem) {
    auto node = addNode();
    node->runAction(Sequence::create(MoveBy::create(1, {100, 0}), MoveTo::create(1, {0, 0})));
    // The second move has to start from 100, where the first one ended. Had it read its start when
    // the sequence was run, it would go from 0 to 0 and the node would not be at 50.
    step(1.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);

    auto faded = addNode();
    faded->runAction(Sequence::create(DelayTime::create(0.5f), FadeTo::create(0.5f, 0)));
    step(0.25f);
    // Changed during the wait. The next step spends 0.25 s on the rest of the wait and 0.25 s on
    // half the fade, so 100 has gone down to 50.
    faded->setOpacity(100);
    step(0.5f);
    EXPECT_EQ(faded->getOpacity(), 50);
}

TEST_F(ActionSequence, InstantStepsFireOnceEvenWhenALongFrameSkipsThem) {
    auto node = addNode();
    node->runAction(Sequence::create(mark('a'), DelayTime::create(0.1f), mark('b'),
                                     Sequence::create(DelayTime::create(0.1f), mark('c')), mark('d'),
                                     Spawn::create(mark('e'), DelayTime::create(0.1f)),
                                     Repeat::create(mark('f'), 2), DelayTime::create(1)));
    // All the waits together last 1.3 s, so this one frame jumps over the whole sequence, nested
    // parts included. The letters must still come in order, with 'f' twice for its two rounds.
    step(5);
    EXPECT_EQ(journal_, "abcdeff");
    step(5);
    EXPECT_EQ(journal_, "abcdeff");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionSequence, SequenceOfInstantsOnlyRunsThemAllInOneStep) {
    auto node = addNode();
    // Four steps without any duration share a single frame, and a journal of "ab" shows that the
    // steps between the marks did not hold up the last one.
    node->runAction(Sequence::create(mark('a'), Place::create({7, 8}), Hide::create(), mark('b')));
    step(1.0f / 60);
    EXPECT_EQ(journal_, "ab");
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionSequence, InstantActions) {
    struct Case {
        const char* name;
        RefPtr<FiniteTimeAction> action;
        bool startVisible, visible;
        // The node starts at (1, 1), so the rows that keep this value also show that changing
        // visibility does not move it.
        Vec2 position;
    };
    const Case cases[] = {
        {"show", Show::create(), false, true, {1, 1}},
        {"hide", Hide::create(), true, false, {1, 1}},
        {"toggle a visible node", ToggleVisibility::create(), true, false, {1, 1}},
        {"toggle a hidden node", ToggleVisibility::create(), false, true, {1, 1}},
        {"place", Place::create({30, -4}), true, true, {30, -4}},
    };
    for (const Case& c : cases) {
        auto node = addNode({1, 1});
        node->setVisible(c.startVisible);
        node->runAction(c.action);
        step(1.0f / 60);
        EXPECT_EQ(node->isVisible(), c.visible) << c.name;
        EXPECT_EQ(node->getPosition(), c.position) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionSequence, FlipsSetASpritesMirroring) {
    struct Case {
        const char* name;
        RefPtr<FiniteTimeAction> action;
        bool startX, startY, x, y;
    };
    const Case cases[] = {
        {"flip x", FlipX::create(true), false, false, true, false},
        {"unflip x", FlipX::create(false), true, true, false, true},
        {"flip y", FlipY::create(true), false, false, false, true},
        {"unflip y", FlipY::create(false), true, true, true, false},
    };
    for (const Case& c : cases) {
        // The clone is made here, before the first of the two has run, and goes through the same
        // checks, so the copy has to carry the flip setting.
        for (const RefPtr<Action>& action : {RefPtr<Action>(c.action), c.action->clone()}) {
            auto sprite = Sprite::create();
            scene_->addChild(sprite);
            // The starting flags are equal in each row, so a flip that touched the wrong axis, or
            // both, would show up.
            sprite->setFlippedX(c.startX);
            sprite->setFlippedY(c.startY);
            sprite->runAction(action);
            step(1.0f / 60);
            EXPECT_EQ(sprite->isFlippedX(), c.x) << c.name;
            EXPECT_EQ(sprite->isFlippedY(), c.y) << c.name;
        }
    }
}

TEST_F(ActionSequence, FlipOnAPlainNodeOnlyLogs) {
    int warnings = 0;
    // Adding the comparison counts one for each warning and nothing for other levels.
    setLogSink([&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warn; });
    auto node = addNode();
    node->runAction(Sequence::create(FlipX::create(true), FlipY::create(true), mark('a')));
    step(1.0f / 60);
    setLogSink({});
    EXPECT_EQ(warnings, 2);
    // The mark comes after both flips, so the sequence carried on past the steps that could not be
    // applied.
    EXPECT_EQ(journal_, "a");
}

TEST_F(ActionSequence, SpawnRunsTogetherAndEndsWithItsLongestAction) {
    auto node = addNode();
    node->runAction(Sequence::create(
        Spawn::create(MoveBy::create(0.5f, {50, 0}), RotateBy::create(1, 90), mark('s')), mark('e')));
    step(0.25f);
    EXPECT_EQ(journal_, "s");
    // At 0.75 s the half-second move has long stopped at 50 while the turn stands at 67.5 of 90.
    // The 'e' has to wait, because the spawn lasts as long as its longest member.
    step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getRotation(), 67.5f, 1e-3);
    EXPECT_EQ(journal_, "s");
    step(0.25f);
    EXPECT_EQ(journal_, "se");
    EXPECT_NEAR(node->getRotation(), 90, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionSequence, RepeatRestartsItsActionAndCarriesLeftoverTime) {
    struct Case {
        const char* name;
        std::vector<float> steps;
        std::vector<float> xs;  // after each step
        size_t runningAtEnd;
    };
    // With 10 points per one-second round, 1.5 s gives one full round and half of the next, that
    // is 15. After 2.5 s it is 25, after 2.9 s 29, and at 3 s the third round ends at 30. A single
    // frame of 10 s must stop at 30 as well.
    const Case cases[] = {
        {"frames across rounds", {1.5f, 1.0f, 0.4f, 0.1f}, {15, 25, 29, 30}, 0},
        {"one long frame", {10}, {30}, 0},
        {"60 fps", std::vector<float>(180, 1.0f / 60), {}, 0},
    };
    for (const Case& c : cases) {
        auto node = addNode();
        node->runAction(Repeat::create(MoveBy::create(1, {10, 0}), 3));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            step(c.steps[i]);
            // The case with 180 frames lists no positions in between, so only its end value is
            // checked.
            if (i < c.xs.size()) {
                EXPECT_NEAR(node->getPositionX(), c.xs[i], 1e-3) << c.name << " step " << i;
            }
        }
        EXPECT_NEAR(node->getPositionX(), 30, 1e-3) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), c.runningAtEnd) << c.name;
    }
}

TEST_F(ActionSequence, RepeatedCallBacksFireOncePerRound) {
    auto node = addNode();
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), mark('r')), 3));
    node->runAction(Repeat::create(mark('i'), 2));
    // Zero rounds means that the action is not run at all, yet the repeat must still finish and be
    // removed.
    node->runAction(Repeat::create(mark('z'), 0));
    // One long step covers all three 0.1 s rounds, so each round has to start and fire within the
    // same frame.
    step(1);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), 'r'), 3);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), 'i'), 2);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), 'z'), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionSequence, RepeatForeverKeepsItsRateAndStopsByTag) {
    auto node = addNode();
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), mark('q'))))->setTag(4);
    node->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})));
    // One frame holds four rounds of 0.25 s, and the mark fires for each of them, not once for the
    // frame.
    step(1);
    EXPECT_EQ(journal_, "qqqq");
    step(0.1f, 5);
    // Five more steps bring the total to 1.5 s, which is six rounds; the endless move has covered
    // 1.5 times 10 in the same time.
    EXPECT_EQ(journal_, "qqqqqq");
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    node->stopActionByTag(4);
    step(1);
    EXPECT_EQ(journal_, "qqqqqq");
    // Only the tagged repeat was stopped; the move goes on.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionSequence, RepeatForeverOfAnInstantRunsOncePerFrame) {
    auto node = addNode();
    node->runAction(RepeatForever::create(mark('x')));
    // Three frames of 10 s each. A round without duration uses up no time, so handing the leftover
    // on would loop without end; one round per frame is the limit.
    step(10, 3);
    EXPECT_EQ(journal_, "xxx");
}

TEST_F(ActionSequence, EasedSequenceFiresItsCallBacksOnce) {
    auto node = addNode();
    node->runAction(EaseIn::create(Sequence::create(mark('a'), DelayTime::create(1), mark('b')), 2));
    // With rate 2 the inner sequence is only a quarter through at half time, inside its wait, so
    // 'a' has fired and 'b' has not.
    step(0.5f);
    EXPECT_EQ(journal_, "a");
    step(0.5f);
    EXPECT_EQ(journal_, "ab");
}

TEST_F(ActionSequence, BadInputGivesEmptyActionsOrSkipsEntries) {
    std::vector<std::string> warnings;
    setLogSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warn) warnings.push_back(line);
    });
    // The null entry is dropped with a warning and the other two stay in order, so the sequence is
    // still usable.
    auto seq = Sequence::create({mark('a'), nullptr, mark('b')});
    ASSERT_TRUE(seq);
    EXPECT_EQ(seq->getActions().size(), 2u);
    // A list with nothing valid in it still gives an action, though an empty one. The wrappers
    // below differ: without their inner action or target they return null.
    EXPECT_TRUE(Spawn::create({nullptr}));
    EXPECT_FALSE(Repeat::create(nullptr, 2));
    EXPECT_FALSE(RepeatForever::create(nullptr));
    EXPECT_FALSE(TargetedAction::create(nullptr, MoveBy::create(1, {})));
    EXPECT_FALSE(TargetedAction::create(Node::create(), nullptr));
    EXPECT_FALSE(EaseIn::create(nullptr, 2));
    setLogSink({});
    // One for the sequence, one for the spawn and one for each of the five calls that returned
    // null.
    EXPECT_EQ(warnings.size(), 7u);

    auto node = addNode();
    // Running a null action returns null, so a failed create can be passed on without a crash at
    // this call.
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    node->runAction(seq);
    // An empty sequence can be run too and has to end within the first step, leaving nothing
    // behind on the node.
    node->runAction(Sequence::create());
    step(1.0f / 60);
    EXPECT_EQ(journal_, "ab");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
