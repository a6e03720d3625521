/*
 * Lets actions destroy or stop what is running them, in the middle of a step, and checks what is
 * left afterwards. One table supplies the destructive steps and another the ways to wrap a
 * sequence, and the main test runs each combination of the two. Weak pointers tell whether a node
 * was really freed, and letters in a journal tell which steps ran. The remaining tests remove a
 * node that is still due in the same frame, restart a sequence from within itself, and replace the
 * whole scene.
 */
#include <functional>
#include <string>

#include "RunningScene.h"
#include "engine/action/Actions.h"

using namespace bb;

// Actions whose own steps tear down what runs them: the node, its parent, or the
// action itself. Nothing may crash (the suite runs under AddressSanitizer), no later
// step may run, and a removed node must be freed once the frame is over.
class ActionRemoval : public JournalScene {};

namespace {

struct Wrecker {
    const char* name;
    // Builds the destructive step for a node that sits in `holder`.
    std::function<RefPtr<FiniteTimeAction>(Node* node, Node* holder)> make;
    // True where the step takes the node out of the scene, false where it only stops actions; this
    // decides which set of checks applies.
    bool freesNode;
};

const Wrecker kWreckers[] = {
    {"remove self", [](Node*, Node*) { return RemoveSelf::create(); }, true},
    {"call-back removes its node",
     [](Node* node, Node*) { return CallFunc::create([node] { node->removeFromParent(); }); }, true},
    {"call-back removes the node's parent",
     [](Node*, Node* holder) { return CallFunc::create([holder] { holder->removeFromParent(); }); }, true},
    {"call-back clears the parent",
     [](Node*, Node* holder) { return CallFunc::create([holder] { holder->removeAllChildren(); }); }, true},
    {"call-back stops its own action by tag",
     [](Node* node, Node*) { return CallFunc::create([node] { node->stopActionByTag(1); }); }, false},
    {"call-back stops all the node's actions",
     [](Node* node, Node*) { return CallFunc::create([node] { node->stopAllActions(); }); }, false},
};

struct Wrapper {
    const char* name;
    // Receives the whole sequence, destructive step included, so the teardown happens below one
    // more layer that is still in the middle of its own step.
    std::function<RefPtr<Action>(RefPtr<FiniteTimeAction>)> wrap;
};

const Wrapper kWrappers[] = {
    {"as it is", [](RefPtr<FiniteTimeAction> a) { return RefPtr<Action>(a); }},
    {"in a spawn",
     [](RefPtr<FiniteTimeAction> a) {
         // The sideways move shifts the node at the same time, so its position at the teardown
         // differs from the other wrappers. This is why the test records that position and does
         // not assume 10.
         return Spawn::create(a, MoveBy::create(1, {5, 0}));
     }},
    {"in a repeat", [](RefPtr<FiniteTimeAction> a) { return Repeat::create(a, 3); }},
    {"in a repeat forever", [](RefPtr<FiniteTimeAction> a) { return RepeatForever::create(a); }},
    {"eased", [](RefPtr<FiniteTimeAction> a) { return EaseInOut::create(a, 2); }},
    {"in a sequence in a sequence",
     [](RefPtr<FiniteTimeAction> a) { return Sequence::create(a, DelayTime::create(1)); }},
};

}  // namespace

TEST_F(ActionRemoval, StepsThatTearDownTheirOwnRunnerStopEverythingAfterThem) {
    // Six destructive steps times six wrappers give 36 combinations, each with a new parent and
    // node.
    for (const Wrecker& w : kWreckers) {
        for (const Wrapper& p : kWrappers) {
            journal_.clear();
            auto holder = addNode();
            auto node = addNode({}, holder.get());
            WeakPtr<Node> watchNode = node, watchHolder = holder;
            float xAtWreck = -1;
            // Copies the raw pointer into the lambda. Capturing the handle by reference would
            // fail, because it is reset below before the first step runs.
            auto beforeWreck = CallFunc::create([&, n = node.get()] {
                journal_ += 'a';
                xAtWreck = n->getPositionX();
            });
            auto steps =
                Sequence::create(MoveBy::create(0.1f, {10, 0}), beforeWreck, w.make(node.get(), holder.get()),
                                 mark('X'), MoveBy::create(1, {10, 0}));
            // The tag goes on the outermost action, which is what the step that stops by tag 1
            // looks for.
            node->runAction(p.wrap(steps))->setTag(1);
            node->runAction(Sequence::create(DelayTime::create(1.2f), mark('Y')));  // a second action
            // With the local handles gone, no reference held by the test keeps the nodes alive.
            node.reset();
            holder.reset();
            // Ninety frames make 1.5 s, enough for the second action's mark at 1.2 s to appear if
            // it is still running.
            step(1.0f / 60, 90);
            const std::string label = std::string(w.name) + ", " + p.name;
            // Only the first letter is compared, since stopping by tag leaves the untagged second
            // action running and the journal then reads "aY".
            EXPECT_EQ(journal_.substr(0, 1), "a") << label;
            EXPECT_EQ(journal_.find('X'), std::string::npos) << label;
            if (w.freesNode) {
                EXPECT_FALSE(watchNode) << label;
                EXPECT_EQ(journal_.find('Y'), std::string::npos) << label;
            } else {
                ASSERT_TRUE(watchNode) << label;
                EXPECT_EQ(watchNode->getPositionX(), xAtWreck) << label << ": nothing moved it any more";
                // Holds for the stop by tag as well, because the second action ran out at 1.2 s.
                EXPECT_EQ(watchNode->getNumberOfRunningActions(), 0u) << label;
            }
            // Some steps leave the parent in the scene; it is removed so that it does not linger
            // into the next combination.
            if (watchHolder) watchHolder->removeFromParent();
        }
    }
}

TEST_F(ActionRemoval, CallBackThatRemovesANodeSteppingLaterInTheFrame) {
    auto first = addNode(), second = addNode();
    WeakPtr<Node> watch = second;
    Node* raw = second.get();
    first->runAction(CallFunc::create([raw] { raw->removeFromParent(); }));
    // This node's actions come after the first node's in the frame. A step of 0.1 s would be
    // enough for both marks, so an empty journal means that neither was reached.
    second->runAction(Sequence::create(DelayTime::create(0.01f), mark('s')));
    second->runAction(mark('t'));
    second.reset();
    step(0.1f);
    EXPECT_EQ(journal_, "");
    EXPECT_FALSE(watch);
}

TEST_F(ActionRemoval, CallBackThatRestartsItsOwnSequence) {
    auto node = addNode();
    RefPtr<Sequence> loop;
    int rounds = 0;
    loop = Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] {
                                // Rounds one and two restart the sequence before it gets to the
                                // mark; the third returns early and lets it run on, so 'X' is
                                // written once.
                                if (++rounds > 2) return;
                                // Stopping must come first, as an action that is still running is
                                // refused when it is run again.
                                node->stopAction(loop.get());
                                node->runAction(loop);  // the same object again: starts over next frame
                            }),
                            mark('X'));
    node->runAction(loop);
    step(0.1f, 10);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(journal_, "X");
    // Three rounds of 10 each: a restarted move begins from where the node is now.
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    loop = nullptr;  // the call-back captures it by reference
}

TEST_F(ActionRemoval, FreeingTheSceneWhileActionsRunOnItsNodes) {
    auto node = addNode();
    WeakPtr<Node> watch = node;
    node->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
    node.reset();
    step(0.1f);
    // The old scene goes away with an endless action still attached to one of its nodes; the step
    // below gives the change time to happen, after which the node must be gone.
    Director::getInstance()->replaceScene(Scene::create());
    scene_ = nullptr;
    step(0.1f);
    EXPECT_FALSE(watch);
}
