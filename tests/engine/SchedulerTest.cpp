/*
 * Drives nodes through Director::step and checks when their updates and timers are called, and in
 * what order. Tickers write one letter per update into the fixture's journal, so a string such as
 * "bac" records a whole frame; timers count calls or note the frame number kept by RunningScene. A
 * node has to be in the running scene and scheduled before a step can reach it. Later tests change
 * the schedule from inside call-backs, pause it, and destroy nodes while they are still scheduled.
 */
#include <string>
#include <vector>

#include "RunningScene.h"
#include "engine/action/MoveBy.h"
#include "engine/core/Scheduler.h"

using namespace bb;

namespace {

// Writes its name into a shared journal on every update.
class Ticker : public Node {
public:
    Ticker(std::string* journal, char name) : journal_(journal), name_(name) {}
    std::function<void(Ticker&)> onUpdate;
    void update(float) override {
        *journal_ += name_;
        // Comes after the mark, so a ticker that removes itself in the call-back still appears in
        // the journal for that frame.
        if (onUpdate) onUpdate(*this);
    }

private:
    // Borrowed from the fixture, not owned.
    std::string* journal_;
    char name_;
};

}  // namespace

class SchedulerTest : public RunningScene {
protected:
    // Adds the ticker without scheduling it, so each test sets its own order. The scene holds one
    // reference and the caller gets another.
    RefPtr<Ticker> addTicker(char name) {
        RefPtr<Ticker> t = makeRef<Ticker>(&journal_, name);
        scene_->addChild(t);
        return t;
    }
    Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
    std::string journal_;
};

TEST_F(SchedulerTest, UpdatesRunInTheOrderTheyWereScheduled) {
    auto a = addTicker('a'), b = addTicker('b'), c = addTicker('c');
    b->scheduleUpdate();
    a->scheduleUpdate();
    c->scheduleUpdate();
    a->scheduleUpdate();  // already scheduled: keeps its place
    step(0.1f);
    EXPECT_EQ(journal_, "bac");
    a->unscheduleUpdate();
    a->scheduleUpdate();  // scheduled again: now last
    journal_.clear();
    step(0.1f);
    EXPECT_EQ(journal_, "bca");
}

TEST_F(SchedulerTest, UpdatesSeeThisFramesActions) {
    auto t = addTicker('t');
    float seen = -1;
    t->onUpdate = [&](Ticker& self) { seen = self.getPositionX(); };
    t->scheduleUpdate();
    t->runAction(MoveBy::create(1, {100, 0}));
    // A quarter of a one-second move over 100 units is 25. Had the update run before the action,
    // it would have seen 0.
    step(0.25f);
    EXPECT_FLOAT_EQ(seen, 25);
}

TEST_F(SchedulerTest, KeyedTimersCallOnTheExpectedFrames) {
    struct Case {
        const char* name;
        float interval;
        // Calls after the first: repeat 2 makes three calls, repeat 0 makes one.
        unsigned repeat;
        float delay, dt;
        int frames;
        std::vector<int> calls;  // frame of each call; a frame appears once per call in it
    };
    const unsigned forever = Scheduler::kRepeatForever;
    // With interval 0.25 and steps of 0.1, calls fall due at 0.25, 0.5, 0.75 and 1.0 s, so on
    // frames 3, 5, 8 and 10. With steps of 0.35, the first frame covers three calls and the
    // second, ending at 0.7 s, four more.
    const Case cases[] = {
        {"every frame", 0, forever, 0, 1.0f / 60, 3, {1, 2, 3}},
        {"0.1 s at 60 fps", 0.1f, forever, 0, 1.0f / 60, 30, {6, 12, 18, 24, 30}},
        {"leftover carried, no drift", 0.25f, forever, 0, 0.1f, 10, {3, 5, 8, 10}},
        {"three calls", 0.5f, 2, 0, 0.25f, 20, {2, 4, 6}},
        {"once after a delay", 0, 0, 0.3f, 0.1f, 10, {3}},
        {"delay then interval", 0.5f, 1, 0.2f, 0.1f, 20, {2, 7}},
        {"a long frame makes up the calls it covered", 0.1f, forever, 0, 0.35f, 2, {1, 1, 1, 2, 2, 2, 2}},
        {"a long frame stops at the repeat count", 0.1f, 1, 0, 1.0f, 2, {1, 1}},
    };
    for (const Case& c : cases) {
        auto node = addNode();
        std::vector<int> calls;
        // frame_ keeps counting across the cases, so each one numbers its frames from its own
        // first step.
        const int first = frame_ + 1;
        scheduler()->schedule([&](float) { calls.push_back(frame_ - first + 1); }, node.get(), c.interval,
                              c.repeat, c.delay, false, "timer");
        step(c.dt, c.frames);
        EXPECT_EQ(calls, c.calls) << c.name;
        // Cleanup drops the timer, whose lambda refers to this pass's calls; the endless ones
        // would otherwise run on in the next case.
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, TimerArgumentIsTheTimeSinceTheLastCall) {
    auto node = addNode();
    std::vector<float> got;
    scheduler()->schedule([&](float since) { got.push_back(since); }, node.get(), 0.5f, 1, 0.2f, false, "k");
    node->schedule([&](float since) { got.push_back(since); }, 0, "frame");
    step(0.25f, 3);
    // On frame 1 "k" gets its delay, 0.2, and "frame" the step, 0.25. Frame 2 brings only "frame".
    // On frame 3, at 0.75 s, "k" passes 0.7 and gets its interval, 0.5, not the time stepped.
    EXPECT_EQ(got, (std::vector<float>{0.2f, 0.25f, 0.25f, 0.5f, 0.25f}));  // timers in scheduling order
}

TEST_F(SchedulerTest, UnschedulingFromInsideACallBack) {
    auto node = addNode();
    int own = 0, other = 0, replaced = 0, replacement = 0;
    node->schedule(
        [&](float) {
            if (++own == 2) node->unschedule("own");
        },
        0, "own");
    // "killer" runs before "victim" in the same frame and takes it out first.
    node->scheduleOnce([&](float) { node->unschedule("victim"); }, 0.2f, "killer");
    node->scheduleOnce([&](float) { ++other; }, 0.2f, "victim");
    // A timer that schedules its own key again is replaced; the new one counts from next frame.
    node->schedule(
        [&](float) {
            ++replaced;
            node->schedule([&](float) { ++replacement; }, 0.2f, "swap");
        },
        0.1f, "swap");
    step(0.1f, 5);
    EXPECT_EQ(own, 2);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(replacement, 2);  // frames 3 and 5
    EXPECT_FALSE(scheduler()->isScheduled("own", node.get()));
    EXPECT_FALSE(scheduler()->isScheduled("killer", node.get()));
    EXPECT_TRUE(scheduler()->isScheduled("swap", node.get()));
}

TEST_F(SchedulerTest, UpdateThatUnschedulesItselfOrANodeLaterInTheOrder) {
    auto a = addTicker('a'), b = addTicker('b'), c = addTicker('c');
    // In frame 1 a takes out itself and c, whose turn has not come, so c never writes. b runs in
    // all three frames.
    a->onUpdate = [&](Ticker& self) {
        self.unscheduleUpdate();
        c->unscheduleUpdate();
    };
    a->scheduleUpdate();
    b->scheduleUpdate();
    c->scheduleUpdate();
    step(0.1f, 3);
    EXPECT_EQ(journal_, "abbb");
}

TEST_F(SchedulerTest, PausedNodeHoldsUpdatesAndTimersIncludingNewOnes) {
    auto t = addTicker('t');
    int ticks = 0, late = 0;
    t->scheduleUpdate();
    t->schedule([&](float) { ++ticks; }, 0.3f, "tick");
    step(0.2f);
    t->pause();
    t->scheduleOnce([&](float) { ++late; }, 0, "late");
    // A full second passes while paused, enough for several ticks if it counted.
    step(0.2f, 5);
    EXPECT_EQ(journal_, "t");
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(late, 0);
    t->resume();
    step(0.1f);  // the timer had 0.2 s when paused: paused time did not count
    EXPECT_EQ(journal_, "tt");
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(SchedulerTest, DirectorPauseHoldsUpdates) {
    auto t = addTicker('t');
    t->scheduleUpdate();
    Director::getInstance()->pause();
    step(0.1f, 3);
    Director::getInstance()->resume();
    step(0.1f);
    EXPECT_EQ(journal_, "t");
}

TEST_F(SchedulerTest, RemovalUnschedulesWithCleanupAndPausesWithout) {
    auto t = addTicker('t');
    t->scheduleUpdate();
    // Without cleanup the update stays scheduled but is held while the node is outside the scene,
    // and adding it back resumes it. With cleanup, adding it back restores nothing.
    t->removeFromParent(false);
    step(0.1f);
    EXPECT_EQ(journal_, "");
    scene_->addChild(t);
    step(0.1f);
    EXPECT_EQ(journal_, "t");
    t->removeFromParent();  // with cleanup
    scene_->addChild(t);
    step(0.1f);
    EXPECT_EQ(journal_, "t");
}

TEST_F(SchedulerTest, NodeDestroyedWhileScheduledIsNeverCalledAgain) {
    auto a = addTicker('a'), b = addTicker('b'), c = addTicker('c');
    int timerCalls = 0;
    b->schedule([&](float) { ++timerCalls; }, 0, "timer");
    WeakPtr<Node> watchB = b, watchC = c;
    // a frees b (scheduled after it) during the update; c removes and frees itself.
    a->onUpdate = [watchB](Ticker&) {
        // Weak, so in the second step the pointer is null and a does nothing more. Removal without
        // cleanup leaves b scheduled, so its destruction has to end the calls.
        if (Node* victim = watchB.get()) victim->removeFromParent(false);
    };
    c->onUpdate = [](Ticker& self) { self.removeFromParent(false); };
    a->scheduleUpdate();
    b->scheduleUpdate();
    c->scheduleUpdate();
    // Leaves the scene as the only owner of b and c, so removing them frees them; a keeps its
    // local reference.
    b.reset();
    c.reset();
    step(0.1f);
    EXPECT_FALSE(watchB);
    EXPECT_FALSE(watchC);
    EXPECT_EQ(journal_, "ac");
    EXPECT_EQ(timerCalls, 0);
    step(0.1f);
    EXPECT_EQ(journal_, "aca");
}
