/*
 * Checks how the event dispatcher orders, filters and delivers touches, keys, text and wheel
 * input, by comparing a log of callbacks with an expected one. A test builds boxes under a fresh
 * scene, attaches listeners that append to the log, sends input through the tap and drag helpers
 * or the dispatcher itself, then compares the result. The dispatcher and Director are shared
 * singletons, so tests that loop over cases destroy the Director at the end of each pass. Box
 * insertion order matters throughout, because a later sibling lies in front of an earlier one and
 * is offered the touch first.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "support/TouchDriver.h"

namespace bb {
namespace {

using test::dispatcher;
using test::drag;
using test::tap;
using test::touchDown;
using test::touchMove;
using test::touchUp;

// Hit test in the node's own space: the touch location is converted first, so the rectangle starts
// at 0,0 wherever the node or its parents stand. A box placed at 100,100 with size 50x50 sees a
// touch at 120,120 as 20,20, which is inside.
bool touchInside(const Node* node, const Touch* touch) {
    const Size s = node->getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(node->convertToNodeSpace(touch->getLocation()));
}

// Records every callback as "name:phase" into a shared log.
class Recorder {
public:
    // The defaults describe an ordinary button: claim a touch that begins inside the node and keep
    // it from the listeners behind. An empty {} in the tests means exactly this.
    struct Options {
        bool claim = true;
        bool swallow = true;
        bool onlyInside = true;
    };

    RefPtr<EventListenerTouchOneByOne> listen(Node* node, const std::string& name, Options o) {
        auto l = makeListener(name, o, node);
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // There is no node here, so onlyInside has no effect and a listener with claim set accepts a
    // touch anywhere.
    RefPtr<EventListenerTouchOneByOne> listenFixed(int priority, const std::string& name, Options o) {
        auto l = makeListener(name, o, nullptr);
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
        return l;
    }
    std::string str() const {
        std::string s;
        for (const auto& e : log) s += (s.empty() ? "" : " ") + e;
        return s;
    }
    void clear() { log.clear(); }

    // Public because some tests append entries from their own hand-made listeners, which puts
    // those calls in one sequence with the recorded ones.
    std::vector<std::string> log;

private:
    // The callbacks capture this Recorder and the node as raw pointers, so both must outlive any
    // call to the listener. The name and options are copied into the lambdas because the
    // parameters are gone by the time a touch arrives.
    RefPtr<EventListenerTouchOneByOne> makeListener(const std::string& name, Options o, Node* node) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(o.swallow);
        l->onTouchBegan = [this, name, o, node](Touch* t) {
            // Logged before the decision to claim, so a listener that refuses still leaves a
            // trace. An absent "began" therefore means the listener was not offered the touch at
            // all.
            log.push_back(name + ":began");
            return o.claim && (!node || !o.onlyInside || touchInside(node, t));
        };
        l->onTouchMoved = [this, name](Touch*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*) { log.push_back(name + ":cancelled"); };
        return l;
    }
};

// The origin is relative to the parent, not to the scene. The parent keeps the child alive after
// addChild, which is why callers may drop the returned reference at once, as in listen(box(scene,
// kFull).get(), ...).
RefPtr<Node> box(Node* parent, Rect r, int z = 0) {
    auto n = Node::create();
    n->setPosition(r.origin);
    n->setContentSize(r.size);
    parent->addChild(n, z);
    return n;
}

// Covers each point the tests touch, the farthest being 600,1000, so a listener on a box of this
// size never refuses because of its position.
const Rect kFull{0, 0, 640, 1136};

// --- order ------------------------------------------------------------------------

struct OrderCase {
    const char* what;
    // A parent has to be listed before its children: the test looks it up with byName.at, which
    // throws for a name not yet created.
    std::vector<std::tuple<std::string, std::string, int>> nodes;  // name, parent ("" = scene), z
    std::vector<std::string> expected;                             // names in the order offered
};

// In the last case z is compared among siblings only. p (z 1) beats q (z 0), so p's whole subtree
// comes first, even pc at -5 ahead of qc at 100. Inside q the order is qc (100), q itself, then qb
// (-1), since a negative z puts a child behind its parent.
const OrderCase kOrderCases[] = {
    {"later sibling is in front", {{"a", "", 0}, {"b", "", 0}}, {"b", "a"}},
    {"higher z beats insertion", {{"a", "", 1}, {"b", "", 0}}, {"a", "b"}},
    {"child in front of parent", {{"p", "", 0}, {"c", "p", 0}}, {"c", "p"}},
    {"negative-z child behind parent", {{"p", "", 0}, {"c", "p", -1}}, {"p", "c"}},
    {"subtrees stay together",
     {{"p", "", 1}, {"q", "", 0}, {"pc", "p", -5}, {"qc", "q", 100}, {"qb", "q", -1}},
     {"p", "pc", "qc", "q", "qb"}},
};

TEST(TouchDispatch, SceneGraphListenersGoFrontMostFirst) {
    for (const auto& c : kOrderCases) {
        SCOPED_TRACE(c.what);
        Scene* scene = test::runFreshScene();
        Recorder rec;
        std::map<std::string, RefPtr<Node>> byName;
        for (const auto& [name, parent, z] : c.nodes) {
            Node* p = parent.empty() ? static_cast<Node*>(scene) : byName.at(parent).get();
            byName[name] = box(p, kFull, z);
            // Refusing keeps the touch travelling, so each listener gets its turn and the log
            // shows the complete order. Swallow is still true here but has no effect without a
            // claim.
            rec.listen(byName[name].get(), name, {.claim = false});
        }
        touchDown({10, 10});
        std::vector<std::string> expected;
        for (const auto& name : c.expected) expected.push_back(name + ":began");
        EXPECT_EQ(rec.log, expected);
        touchUp({10, 10});
        // Runs while the Recorder and the nodes of this pass still exist, so nothing the callbacks
        // point to has gone before the Director is torn down.
        Director::destroyInstance();
    }
}

// Insertion alone would give "b a". Raising a to z 5 after both listeners were registered must
// turn that round, so an order worked out at registration and kept would fail here.
TEST(TouchDispatch, ZOrderChangedAfterInsertionCounts) {
    Scene* scene = test::runFreshScene();
    Recorder rec;
    auto a = box(scene, kFull);
    rec.listen(a.get(), "a", {.claim = false});
    rec.listen(box(scene, kFull).get(), "b", {.claim = false});
    a->setLocalZOrder(5);
    tap({1, 1});
    EXPECT_EQ(rec.str(), "a:began b:began");
}

// The scene graph sits between the negative and the positive priorities: -5, -1, node, 1, 2, 2.
// Listeners with equal priority keep the order in which they were added, hence f2a before f2b,
// while the rest are added out of order on purpose to show that sorting takes place.
TEST(TouchDispatch, FixedPrioritiesSurroundTheSceneGraphLowerFirst) {
    Scene* scene = test::runFreshScene();
    Recorder rec;
    const Recorder::Options pass{.claim = false};
    rec.listenFixed(2, "f2a", pass);
    rec.listenFixed(-1, "f-1", pass);
    rec.listen(box(scene, kFull).get(), "node", pass);
    rec.listenFixed(-5, "f-5", pass);
    rec.listenFixed(1, "f1", pass);
    rec.listenFixed(2, "f2b", pass);
    touchDown({5, 5});
    EXPECT_EQ(rec.str(), "f-5:began f-1:began node:began f1:began f2a:began f2b:began");
}

// --- claiming and swallowing ----------------------------------------------------------

TEST(TouchDispatch, SwallowingClaimStopsListenersBehind) {
    struct Case {
        const char* what;
        Recorder::Options front;
        std::string expected;
    };
    // Swallowing counts only together with a claim: in the third case the front listener has
    // swallow set but refuses, so the back one still gets the touch. Where both claim, each phase
    // goes to front and then back before the next phase starts.
    const Case cases[] = {
        {"claim and swallow", {.claim = true, .swallow = true}, "front:began front:moved front:ended"},
        {"claim without swallow",
         {.claim = true, .swallow = false},
         "front:began back:began front:moved back:moved front:ended back:ended"},
        {"refuse", {.claim = false, .swallow = true}, "front:began back:began back:moved back:ended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* scene = test::runFreshScene();
        Recorder rec;
        // Added first and therefore behind. It would claim any touch that reaches it, so its
        // absence from the log proves the front listener swallowed it.
        rec.listen(box(scene, kFull).get(), "back", {});
        rec.listen(box(scene, kFull).get(), "front", c.front);
        drag({100, 100}, {120, 100}, 1);
        EXPECT_EQ(rec.str(), c.expected);
        Director::destroyInstance();
    }
}

// At 300,300 the small box, which spans 100 to 150 both ways, is asked first and refuses, so the
// back one claims. At 120,120 the small box claims and swallows, and the back one is not even
// asked.
TEST(TouchDispatch, TouchesOutsideANodePassToWhatIsBehind) {
    Scene* scene = test::runFreshScene();
    Recorder rec;
    rec.listen(box(scene, kFull).get(), "back", {});
    rec.listen(box(scene, {100, 100, 50, 50}).get(), "small", {});
    tap({300, 300});
    EXPECT_EQ(rec.str(), "small:began back:began back:ended");
    rec.clear();
    tap({120, 120});
    EXPECT_EQ(rec.str(), "small:began small:ended");
}

// A button acts when a touch that began on it also ends on it.
TEST(TouchDispatch, ButtonLikeListenerActsOnlyWhenTheTouchEndsInside) {
    struct Case {
        Vec2 from, to;
        bool acts;
    };
    // The button spans 100 to 150 on both axes, so 149,101 is still inside by one unit. In the
    // third case the touch does end on the button, but a listener that refused the beginning gets
    // no end, so nothing happens.
    const Case cases[] = {
        {{120, 120}, {130, 125}, true},   // small wobble inside
        {{120, 120}, {300, 300}, false},  // slid off
        {{300, 300}, {120, 120}, false},  // began outside, slid on
        {{120, 120}, {149, 101}, true},   // ends at the very edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        Scene* scene = test::runFreshScene();
        auto button = box(scene, {100, 100, 50, 50});
        int acted = 0;
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        Node* b = button.get();
        l->onTouchBegan = [b](Touch* t) { return touchInside(b, t); };
        // Adds 0 or 1 per call instead of setting a flag, so an end delivered twice would show up
        // as 2 and fail the comparison.
        l->onTouchEnded = [b, &acted](Touch* t) { acted += touchInside(b, t); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, b);
        drag(c.from, c.to, 4);
        EXPECT_EQ(acted, c.acts ? 1 : 0);
        Director::destroyInstance();
    }
}

TEST(TouchDispatch, ModalNodeBlocksEverythingUnderIt) {
    Scene* scene = test::runFreshScene();
    Recorder rec;
    auto layer = box(scene, kFull);
    rec.listen(box(layer.get(), {100, 100, 50, 50}).get(), "button", {});
    // Claims anywhere, but a positive priority comes after the scene graph. The tap at 600,1000
    // misses the button and would land here if the modal node did not swallow it.
    rec.listenFixed(1, "fixedAfter", {});
    auto modal = box(scene, kFull);
    // Added last, so it lies in front of the layer and everything in it. With onlyInside off it
    // claims without a hit test.
    rec.listen(modal.get(), "modal", {.claim = true, .swallow = true, .onlyInside = false});

    tap({120, 120});
    tap({600, 1000});
    EXPECT_EQ(rec.str(), "modal:began modal:ended modal:began modal:ended");

    rec.clear();
    // With the modal node gone, the same tap reaches the button, which swallows it in turn. That
    // is why fixedAfter stays out of the log here as well.
    modal->removeFromParent();
    tap({120, 120});
    EXPECT_EQ(rec.str(), "button:began button:ended");
}

// --- which listeners are live ----------------------------------------------------------

struct Muted {
    // The parent and the listeners are raw pointers kept alive by others, but the node is held by
    // reference: in the detached case this is what keeps it alive until it is added back.
    Node* parent;
    RefPtr<Node> node;
    std::vector<EventListener*> listeners;
};

TEST(TouchDispatch, InvisiblePausedDetachedAndDisabledListenersDoNotFire) {
    using Change = std::function<void(Muted&)>;
    struct Case {
        const char* what;
        Change mute, unmute;
    };
    // Each pair mutes and then restores without registering anything again. The detached case thus
    // also requires that removeFromParent(false) leaves the node's listeners in place.
    const Case cases[] = {
        {"invisible ancestor", [](Muted& m) { m.parent->setVisible(false); },
         [](Muted& m) { m.parent->setVisible(true); }},
        {"invisible node", [](Muted& m) { m.node->setVisible(false); },
         [](Muted& m) { m.node->setVisible(true); }},
        {"paused node", [](Muted& m) { m.node->pause(); }, [](Muted& m) { m.node->resume(); }},
        {"detached from the scene", [](Muted& m) { m.node->removeFromParent(false); },
         [](Muted& m) { m.parent->addChild(m.node); }},
        {"disabled listeners",
         [](Muted& m) {
             for (auto* l : m.listeners) l->setEnabled(false);
         },
         [](Muted& m) {
             for (auto* l : m.listeners) l->setEnabled(true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* scene = test::runFreshScene();
        Recorder rec;
        auto parent = box(scene, kFull);
        Muted m{parent.get(), box(parent.get(), kFull), {}};
        m.listeners.push_back(rec.listen(m.node.get(), "n", {}).get());
        // A key listener on the same node shows that muting covers input without a position too,
        // not just touches.
        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [&rec](const std::string& k) { rec.log.push_back("key:" + k); };
        dispatcher()->addEventListenerWithSceneGraphPriority(keys, m.node.get());
        m.listeners.push_back(keys.get());

        c.mute(m);
        tap({10, 10});
        dispatcher()->dispatchKey("Space", true);
        // Since "began" is logged even on refusal, an empty log means neither listener was called.
        EXPECT_EQ(rec.str(), "");

        c.unmute(m);
        tap({10, 10});
        dispatcher()->dispatchKey("Space", true);
        EXPECT_EQ(rec.str(), "n:began n:ended key:Space");
        Director::destroyInstance();
    }
}

// The offstage scene is created but never run. Its listener would accept a touch anywhere, so its
// silence comes from the scene it belongs to and not from a hit test.
TEST(TouchDispatch, NodeOfAnotherSceneGetsNothing) {
    test::runFreshScene();
    auto offstage = Scene::create();
    auto node = box(offstage.get(), kFull);
    Recorder rec;
    rec.listen(node.get(), "off", {.onlyInside = false});
    tap({10, 10});
    EXPECT_EQ(rec.str(), "");
}

// --- one touch at a time, queueing -------------------------------------------------------

TEST(TouchDispatch, SecondFingerIsIgnoredWhileOneIsDown) {
    Scene* scene = test::runFreshScene();
    Recorder rec;
    rec.listen(box(scene, kFull).get(), "n", {});
    // The last argument identifies the finger. Finger 2 goes through a whole began, moved, ended
    // sequence while finger 1 is down, and none of it may reach the listener.
    dispatcher()->dispatchTouch(TouchPhase::Began, {10, 10}, 1);
    dispatcher()->dispatchTouch(TouchPhase::Began, {20, 20}, 2);
    dispatcher()->dispatchTouch(TouchPhase::Moved, {30, 30}, 2);
    dispatcher()->dispatchTouch(TouchPhase::Ended, {30, 30}, 2);
    EXPECT_EQ(rec.str(), "n:began");
    ASSERT_NE(dispatcher()->getActiveTouch(), nullptr);
    // The ignored finger must not move the active touch either: it stays at 10,10, not at 20,20 or
    // 30,30.
    EXPECT_EQ(dispatcher()->getActiveTouch()->getLocation(), Vec2(10, 10));

    // The end of finger 1 frees the single slot, after which a new beginning from finger 2 is
    // accepted.
    dispatcher()->dispatchTouch(TouchPhase::Ended, {11, 11}, 1);
    dispatcher()->dispatchTouch(TouchPhase::Began, {20, 20}, 2);
    EXPECT_EQ(rec.str(), "n:began n:ended n:began");
}

// A second beginning from the finger that is already down means its end was lost. Unlike one from
// another finger it is not ignored: the old touch is cancelled first, so began stays paired with
// ended or cancelled, and then the new one starts.
TEST(TouchDispatch, LostEndOfTheSameFingerCancelsTheOldTouch) {
    Scene* scene = test::runFreshScene();
    Recorder rec;
    rec.listen(box(scene, kFull).get(), "n", {});
    touchDown({10, 10});
    touchDown({50, 50});
    touchUp({50, 50});
    EXPECT_EQ(rec.str(), "n:began n:cancelled n:began n:ended");
}

TEST(TouchDispatch, TouchCarriesStartPreviousAndCurrentLocation) {
    Scene* scene = test::runFreshScene();
    auto node = box(scene, kFull);
    std::vector<std::tuple<Vec2, Vec2, Vec2>> seen;  // start, previous, location
    auto l = EventListenerTouchOneByOne::create();
    // Stores the three positions by value at the moment of the call, because the touch reports
    // different ones in later callbacks.
    const auto note = [&seen](Touch* t) {
        seen.emplace_back(t->getStartLocation(), t->getPreviousLocation(), t->getLocation());
    };
    // Needs its own lambda to return true. Without a claim the moved and ended callbacks would not
    // come.
    l->onTouchBegan = [note](Touch* t) {
        note(t);
        return true;
    };
    l->onTouchMoved = note;
    l->onTouchEnded = note;
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node.get());
    touchDown({10, 10});
    touchMove({15, 20});
    touchUp({40, 20});
    // The start stays at 10,10 throughout, while the previous location trails by one event: 10,10
    // during the move to 15,20, then 15,20 when the touch ends at 40,20.
    const std::vector<std::tuple<Vec2, Vec2, Vec2>> expected = {
        {{10, 10}, {10, 10}, {10, 10}}, {{10, 10}, {10, 10}, {15, 20}}, {{10, 10}, {15, 20}, {40, 20}}};
    EXPECT_EQ(seen, expected);
}

TEST(TouchDispatch, PostedEventsWaitForTheNextStep) {
    Scene* scene = test::runFreshScene();
    Recorder rec;
    rec.listen(box(scene, kFull).get(), "n", {});
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&rec](const std::string& k) { rec.log.push_back("up:" + k); };
    dispatcher()->addEventListenerWithFixedPriority(keys, 1);

    dispatcher()->postTouch(TouchPhase::Began, {10, 10});
    dispatcher()->postTouch(TouchPhase::Ended, {10, 10});
    dispatcher()->postKey("Escape", false);
    // Posting only queues. The callbacks run inside step, in the order posted, with touches and
    // keys in one sequence.
    EXPECT_EQ(rec.str(), "");
    Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(rec.str(), "n:began n:ended up:Escape");
}

// --- changes during dispatch -----------------------------------------------------------------

TEST(TouchDispatch, HandlerMayDestroyItsOwnNode) {
    Scene* scene = test::runFreshScene();
    auto node = box(scene, kFull);
    WeakPtr<Node> watch(node.get());
    auto l = EventListenerTouchOneByOne::create();
    Node* raw = node.get();
    l->onTouchBegan = [](Touch*) { return true; };
    // Captures a raw pointer on purpose. A counted reference inside the callback would keep the
    // node alive, and the expiry check below would fail.
    l->onTouchEnded = [raw](Touch*) { raw->removeFromParent(); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, raw);
    // From here the scene alone holds the node, so removeFromParent in the handler destroys it
    // while the listener's own callback is still running.
    node.reset();
    l.reset();  // the dispatcher's reference is the only one left

    tap({10, 10});
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    tap({10, 10});  // nothing left to call
}

TEST(TouchDispatch, HandlerMayReplaceTheScene) {
    Scene* scene = test::runFreshScene();
    auto node = box(scene, kFull);
    WeakPtr<Scene> oldScene(scene);
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*) { return true; };
    l->onTouchEnded = [](Touch*) { Director::getInstance()->replaceScene(Scene::create()); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node.get());
    node.reset();
    l.reset();

    // Two taps are queued, so events are still waiting behind the one whose handler replaces the
    // scene. The dispatcher has to get through them without touching freed nodes.
    dispatcher()->postTouch(TouchPhase::Began, {10, 10});
    dispatcher()->postTouch(TouchPhase::Ended, {10, 10});
    dispatcher()->postTouch(TouchPhase::Began, {10, 10});
    dispatcher()->postTouch(TouchPhase::Ended, {10, 10});
    Director::getInstance()->step(0);
    // The results are checked only after two steps, so the test does not fix in which of them the
    // old scene is released.
    Director::getInstance()->step(0);
    EXPECT_TRUE(oldScene.expired());
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST(TouchDispatch, ListenersRemovedOrAddedDuringDispatch) {
    Scene* scene = test::runFreshScene();
    Recorder rec;
    auto backNode = box(scene, kFull);
    // This reference keeps the listener alive after its removal, so that isRegistered can still be
    // asked at the end.
    auto back = rec.listen(backNode.get(), "back", {.claim = false});
    auto front = box(scene, kFull);
    auto remover = EventListenerTouchOneByOne::create();
    RefPtr<EventListenerTouchOneByOne> added;
    remover->onTouchBegan = [&](Touch*) {
        rec.log.push_back("remover:began");
        dispatcher()->removeEventListener(back.get());  // next in line: must not fire
        // The new node is in front of all others, yet it must not join the dispatch already under
        // way.
        added = rec.listen(box(scene, kFull).get(), "added", {});
        // Refusing is essential to the check: a claim could stop the touch here and hide a wrong
        // call to back or added.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(remover, front.get());
    tap({10, 10});
    EXPECT_EQ(rec.str(), "remover:began");
    EXPECT_FALSE(back->isRegistered());
    EXPECT_TRUE(added->isRegistered());
}

TEST(TouchDispatch, ClaimingListenerThatDisappearsGetsNoFurtherCallbacks) {
    struct Case {
        const char* what;
        // Takes the node reference by reference so that a case can reset the test's own copy.
        // Otherwise the node would outlive its removal and would not be destroyed.
        std::function<void(RefPtr<Node>&, EventListener*)> drop;
    };
    const Case cases[] = {
        {"listener removed", [](RefPtr<Node>&, EventListener* l) { dispatcher()->removeEventListener(l); }},
        {"node destroyed",
         [](RefPtr<Node>& n, EventListener*) {
             n->removeFromParent();
             n.reset();
         }},
        {"node paused", [](RefPtr<Node>& n, EventListener*) { n->pause(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* scene = test::runFreshScene();
        Recorder rec;
        auto node = box(scene, kFull);
        auto l = rec.listen(node.get(), "n", {});
        touchDown({10, 10});
        touchMove({12, 10});
        c.drop(node, l.get());
        touchMove({14, 10});
        touchUp({14, 10});
        // The listener had claimed the touch, but after the drop it gets neither moved nor ended,
        // and no cancelled either. Code that relies on a final callback for its cleanup will not
        // get one in these three situations.
        EXPECT_EQ(rec.str(), "n:began n:moved");
        Director::destroyInstance();
    }
}

// --- intercepting containers --------------------------------------------------------------

TEST(TouchDispatch, InterceptingContainerGatesAndCanTakeTheTouch) {
    Scene* scene = test::runFreshScene();
    Recorder rec;
    rec.listen(box(scene, kFull).get(), "behind", {});
    // The container covers y 0 to 300. The child starts at 150 inside it and is 450 high, so it
    // covers y 150 to 600, and the part above 300 lies outside the container.
    auto container = box(scene, {0, 0, 300, 300});
    // The child reaches past the container's top, as a scrolled item would.
    auto child = box(container.get(), {0, 150, 300, 450});
    rec.listen(child.get(), "child", {});

    auto scroll = EventListenerTouchOneByOne::create();
    // Turns the usual order round: the container is asked before its descendants, although they
    // lie in front of it. If it refuses, they are skipped. If it claims, they are still asked, and
    // its swallowing affects only what lies behind it.
    scroll->setInterceptDescendants(true);
    scroll->setSwallowTouches(true);
    Node* c = container.get();
    scroll->onTouchBegan = [&rec, c](Touch* t) {
        rec.log.push_back("scroll:began");
        return touchInside(c, t);
    };
    // Holds its own listener as a raw pointer, since a counted reference stored in the listener's
    // own callback would keep it alive for good.
    scroll->onTouchMoved = [&rec, raw = scroll.get()](Touch* t) {
        rec.log.push_back("scroll:moved");
        // Past 20 units from the start the touch counts as a drag and the container takes it,
        // which cancels the child's claim. Later moves call takeTouch again, with no second cancel
        // expected.
        if (t->getLocation().distance(t->getStartLocation()) > 20) dispatcher()->takeTouch(raw);
    };
    scroll->onTouchEnded = [&rec](Touch*) { rec.log.push_back("scroll:ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(scroll, c);

    struct Step {
        const char* what;
        std::function<void()> input;
        std::string expected;
    };
    // 100,500 is inside the child but outside the container, so the child is not asked. At 100,50
    // the child is asked and refuses, and the container keeps the touch from the box behind. In
    // the drag the first of two moves already exceeds 20, so the child gets cancelled in place of
    // moved.
    const Step steps[] = {
        {"outside the container its children are not offered the touch",
         [] {
             tap({100, 500});
         },
         "scroll:began behind:began behind:ended"},
        {"a tap on a child reaches both",
         [] {
             tap({100, 200});
         },
         "scroll:began child:began scroll:ended child:ended"},
        {"the container swallows what its children refuse",
         [] {
             tap({100, 50});
         },
         "scroll:began child:began scroll:ended"},
        {"a drag is taken from the child",
         [] {
             drag({100, 200}, {100, 300}, 2);
         },
         "scroll:began child:began scroll:moved child:cancelled scroll:moved scroll:ended"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // The steps share one scene and one set of listeners, so only the log is reset. Each input
        // ends with the finger up, leaving no touch active for the next step.
        rec.clear();
        step.input();
        EXPECT_EQ(rec.str(), step.expected);
    }
    EXPECT_FALSE(dispatcher()->takeTouch(scroll.get()));  // no touch down now
}

// --- keys, text and wheel --------------------------------------------------------------------

TEST(TouchDispatch, KeyTextAndWheelReachEveryLiveListenerInOrder) {
    Scene* scene = test::runFreshScene();
    std::vector<std::string> log;
    auto back = box(scene, kFull);
    auto front = box(scene, kFull);
    auto hidden = box(scene, kFull);
    hidden->setVisible(false);
    // Attaches one listener of each kind. The name is captured by value because the parameter ends
    // with this call, while the log is shared by reference.
    const auto attach = [&](Node* n, const std::string& name) {
        auto k = EventListenerKeyboard::create();
        k->onKeyPressed = [&log, name](const std::string& key) { log.push_back(name + ":key:" + key); };
        auto t = EventListenerTextInput::create();
        t->onText = [&log, name](const std::string& s) { log.push_back(name + ":text:" + s); };
        auto w = EventListenerMouseWheel::create();
        w->onScroll = [&log, name](Vec2 p, float dy) {
            log.push_back(name + ":wheel:" + std::to_string(int(p.x)) + "," + std::to_string(int(dy)));
        };
        // The three listeners have different types, so they are converted to the common base
        // reference to fit in one list.
        for (const RefPtr<EventListener>& l :
             {RefPtr<EventListener>(k), RefPtr<EventListener>(t), RefPtr<EventListener>(w)})
            dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    };
    attach(back.get(), "back");
    attach(front.get(), "front");
    attach(hidden.get(), "hidden");
    dispatcher()->dispatchKey("Return", true);
    dispatcher()->dispatchText("7");
    dispatcher()->dispatchText("");
    dispatcher()->dispatchWheel({30, 40}, -2);
    // Nothing here can be claimed or swallowed: front and back both receive each event, front
    // first, and the hidden node receives none. The wheel entries hold the x position and the
    // scroll amount, giving 30,-2.
    const std::vector<std::string> expected = {"front:key:Return", "back:key:Return",   "front:text:7",
                                               "back:text:7",      "front:wheel:30,-2", "back:wheel:30,-2"};
    EXPECT_EQ(log, expected);
}

// Adding with no node leaves the listener unregistered, so it can still be added properly
// afterwards. A second registration is ignored rather than moved or doubled: the count stays 1 and
// the target stays the node.
TEST(TouchDispatch, ListenerRegistersOnceAndNeedsANode) {
    Scene* scene = test::runFreshScene();
    auto node = box(scene, kFull);
    auto l = EventListenerTouchOneByOne::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(l, nullptr);
    EXPECT_FALSE(l->isRegistered());
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node.get());
    dispatcher()->addEventListenerWithFixedPriority(l, 3);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    EXPECT_EQ(l->getTarget(), node.get());
}

}  // namespace
}  // namespace bb
