/*
 * Checks a pump that calls a function once per director frame until it returns false, even while
 * the shared Director is paused or has been replaced.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "services/FramePump.h"

using namespace bb;

TEST(FramePump, TicksOncePerFrameEvenWhilePausedUntilTheTickSaysStop) {
    int ticks = 0;
    float seen = 0;
    FramePump pump([&](float dt) {
        seen += dt;
        return ++ticks < 3;
    });
    pump.start();
    pump.start();  // already arranged: still one call per frame
    Director* d = Director::getInstance();
    d->pause();
    for (int i = 0; i < 5; ++i) d->step(0.25f);
    // The tick returns false at its third call, so the last two of five steps add nothing: 3 x
    // 0.25 = 0.75.
    EXPECT_EQ(ticks, 3);
    EXPECT_FLOAT_EQ(seen, 0.75f);
    EXPECT_FALSE(pump.isRunning());
}

TEST(FramePump, PostsAgainWhenItsDirectorWentAwayWithTheCall) {
    int ticks = 0;
    FramePump pump([&](float) {
        ++ticks;
        return false;
    });
    pump.start();
    Director::destroyInstance();
    // The first posted call went away with the old director, so start() has to post anew.
    pump.start();
    Director::getInstance()->step(0.1f);
    EXPECT_EQ(ticks, 1);
}

TEST(FramePump, DestroyedPumpNeverTicks) {
    int ticks = 0;
    {
        FramePump pump([&](float) { return ++ticks > 0; });
        pump.start();
    }
    Director::getInstance()->step(0.1f);
    EXPECT_EQ(ticks, 0);
}
