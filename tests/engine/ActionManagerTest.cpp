/*
 * Checks how running actions are kept per node: looked up and stopped by tag, held while a node or
 * the director is paused or the node is outside the scene, and refused when already running. The
 * other concern is timing, since call-backs and scheduled updates may add or remove actions while
 * a frame is being processed, and an action added that way first steps in the next frame. Most
 * tests go through a node in a live scene; the last drives a manager directly. Positions after a
 * known time serve as the clock that shows whether an action advanced.
 */
#include <functional>
#include <string>

#include "RunningScene.h"
#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"

using namespace bb;

class ActionManagement : public JournalScene {};

// Tags need not be unique. Lookup and single stop take the first match in the order the actions
// were run, which is why the move goes before the turn.
TEST_F(ActionManagement, TagsFindCountAndStopActions) {
    auto node = addNode();
    auto move = MoveBy::create(1, {10, 0});
    auto turn = RotateBy::create(1, 10);
    auto wait = DelayTime::create(1);
    move->setTag(1);
    turn->setTag(1);
    wait->setTag(2);
    node->runAction(move);
    node->runAction(turn);
    node->runAction(wait);
    node->runAction(CallFunc::create([] {}));  // untagged, done after one step

    // Counted before any step, so the call-back that has yet to fire is included.
    EXPECT_EQ(node->getNumberOfRunningActions(), 4u);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(1), 2u);
    EXPECT_EQ(node->getActionByTag(1), move.get());
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    step(0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u) << "finished actions are not counted";

    node->stopActionByTag(1);  // only the first with the tag
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(1), 1u);
    EXPECT_EQ(node->getActionByTag(1), turn.get());
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(1), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(wait.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Long enough for the stopped actions to have finished had they still been running. Both had
    // covered a tenth of 10, hence the value 1 below.
    step(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1) << "a stopped action stays where it was";
    EXPECT_FLOAT_EQ(node->getRotation(), 1);
}

TEST_F(ActionManagement, AnActionAlreadyRunningIsNotRunTwice) {
    auto first = addNode(), second = addNode();
    auto move = MoveBy::create(1, {100, 0});
    auto inner = MoveBy::create(1, {0, 100});
    first->runAction(move);
    // The sequence holds this very object and not a copy, so the test can later offer the same
    // inner action to another node.
    first->runAction(Sequence::create(inner));
    std::vector<std::string> warnings;
    // The sink captures a local list by reference, so it has to be taken out again before the test
    // returns.
    setLogSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warn) warnings.push_back(line);
    });
    // Lets the sequence start its inner move, so that both actions are under way when the second
    // node asks for them.
    step(0.1f);
    second->runAction(move);
    second->runAction(inner);  // running inside the sequence
    setLogSink({});
    // One warning for each refused call; the refusal leaves the second node without actions.
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
    step(0.9f);
    // Being offered elsewhere did not disturb either action: the plain move supplies x and the one
    // in the sequence supplies y.
    EXPECT_EQ(first->getPosition(), Vec2(100, 100));
    EXPECT_EQ(second->getPosition(), Vec2(0, 0));
    // Once finished it may run again.
    second->runAction(move);
    step(1);
    EXPECT_EQ(second->getPosition(), Vec2(100, 0));
}

TEST_F(ActionManagement, StoppingATaggedSequenceSkipsItsRemainingSteps) {
    auto node = addNode();
    node->runAction(Sequence::create(mark('a'), DelayTime::create(1), mark('b')))->setTag(1);
    // Half-way through the wait, so 'a' has been written and 'b' is still to come.
    step(0.5f);
    node->stopActionByTag(1);
    step(1);
    EXPECT_EQ(journal_, "a");
    node->runAction(Sequence::create(mark('c'), mark('d')));
    // Stopped before any step. Neither mark appears, which shows that running an action does not
    // execute even its instant steps on the spot.
    node->stopAllActions();
    step(1);
    EXPECT_EQ(journal_, "a");
}

TEST_F(ActionManagement, PausedNodeHoldsItsActionsIncludingNewOnes) {
    auto node = addNode(), idle = addNode();
    node->runAction(MoveBy::create(1, {100, 0}));
    step(0.25f);
    node->pause();
    idle->pause();
    // An action added to a node that is already paused must be held too, whether the node has
    // other actions, as here, or none, as on the next line.
    node->runAction(RotateBy::create(1, 100));
    idle->runAction(RotateBy::create(1, 100));  // its first action
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
    EXPECT_FLOAT_EQ(idle->getRotation(), 0);
    node->resume();
    idle->resume();
    // Time spent paused is not made up: the move goes from 0.25 s to 0.5 s, and both turns begin
    // only now, reaching 25 of 100.
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    EXPECT_FLOAT_EQ(node->getRotation(), 25);
    EXPECT_FLOAT_EQ(idle->getRotation(), 25);
}

TEST_F(ActionManagement, DirectorPauseHoldsEveryAction) {
    auto node = addNode();
    node->runAction(MoveBy::create(1, {100, 0}));
    Director::getInstance()->pause();
    // The half second passes while the director is paused and is lost to the action, which after
    // the resume has covered 50 and not 100.
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    Director::getInstance()->resume();
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
}

TEST_F(ActionManagement, ActionsWaitUntilTheirNodeEntersTheScene) {
    auto node = Node::create();
    node->runAction(MoveBy::create(1, {100, 0}));
    // The node has no parent yet, so the action waits and this time does not count towards it.
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    scene_->addChild(node);
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);

    // Moving to another parent (no cleanup) keeps the action; cleanup ends it.
    auto holder = addNode();
    holder->addChild(node);
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75);
    // Unlike the change of parent above, this removal cleans up the node, which ends its action at
    // 75 of 100.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagement, CallBackThatRunsAnActionStartsItNextFrame) {
    auto node = addNode();
    int ranAt = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         ranAt = frame_;
                                         node->runAction(MoveBy::create(1, {60, 0}));
                                     })));
    step(0.1f);
    // Proves that the call-back fired in this frame, which gives the next check its meaning.
    ASSERT_EQ(ranAt, frame_);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0) << "the new action does not step in the frame it was run";
    step(0.25f);
    // A quarter of 60, so the new action's clock began with this step and took no leftover from
    // the frame before.
    EXPECT_FLOAT_EQ(node->getPositionX(), 15);
}

TEST_F(ActionManagement, ActionRunFromAnUpdateFirstStepsNextFrame) {
    // Run from a scheduled update (after this frame's actions): first steps next frame.
    struct Runner : Node {
        RefPtr<Action> pending;
        void update(float) override {
            // The exchange empties the member before the action is run, so later updates find
            // nothing pending and do not run it again.
            if (pending) runAction(std::exchange(pending, nullptr));
        }
    };
    auto runner = createWithInit<Runner>();
    scene_->addChild(runner);
    runner->scheduleUpdate();
    runner->pending = MoveBy::create(1, {100, 0});
    step(0.25f);
    EXPECT_FLOAT_EQ(runner->getPositionX(), 0);
    step(0.25f);
    EXPECT_FLOAT_EQ(runner->getPositionX(), 25);
}

// The manager on its own: an action that clears the whole manager, and one that adds
// another while the manager is stepping.
TEST(ActionManagerAlone, RemovalAndAdditionFromInsideAStep) {
    ActionManager manager;
    auto a = Node::create(), b = Node::create();
    std::string journal;
    // Adds 'n' while the manager is stepping. It must wait for the next update, and by then it has
    // been removed.
    manager.addAction(CallFunc::create([&] {
                          journal += 'a';
                          manager.addAction(CallFunc::create([&] { journal += 'n'; }), a.get(), false);
                      }),
                      a.get(), false);
    // Clears the manager from inside a sequence that is itself being stepped. The rest of that
    // sequence ('X'), the same node's next action ('Y') and the pending 'n' must all stay silent.
    manager.addAction(Sequence::create(CallFunc::create([&] {
                                           journal += 'b';
                                           manager.removeAllActions();
                                       }),
                                       CallFunc::create([&] { journal += 'X'; })),
                      b.get(), false);
    manager.addAction(CallFunc::create([&] { journal += 'Y'; }), b.get(), false);
    manager.update(0.1f);
    EXPECT_EQ(journal, "ab");
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a.get()), 0u);
    // A second update tells removed from merely postponed: a surviving 'n' would show up here.
    manager.update(0.1f);
    EXPECT_EQ(journal, "ab");
    // The one reference left is the test's own handle.
    EXPECT_EQ(a->getReferenceCount(), 1) << "the manager let go of its targets";
    EXPECT_EQ(b->getReferenceCount(), 1);
}
