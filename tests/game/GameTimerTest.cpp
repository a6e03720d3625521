/*
 * Checks that a timer built with a limit adds up the time passed to update, clamps at that limit
 * and then reports full.
 */
#include <gtest/gtest.h>

#include "game/battle/GameTimer.h"

using namespace bb;

TEST(GameTimer, GrowsTowardTheLimitAndStopsThere) {
    GameTimer timer(1.0f);
    EXPECT_EQ(timer.getTime(), 0.0f);
    EXPECT_FALSE(timer.isFull());
    timer.update(0.4f);
    EXPECT_FLOAT_EQ(timer.getTime(), 0.4f);
    EXPECT_FALSE(timer.isFull());
    timer.update(5.0f);  // one long frame still lands exactly on the limit
    EXPECT_EQ(timer.getTime(), 1.0f);
    EXPECT_TRUE(timer.isFull());
    timer.update(0.1f);
    EXPECT_EQ(timer.getTime(), 1.0f);
}

TEST(GameTimer, FullOnlyOnceTheTimeReachesTheLimit) {
    GameTimer timer(3.0f);
    // Just short of the limit is still not full: the comparison allows no tolerance.
    timer.setTime(3.0f - 1e-4f);
    EXPECT_FALSE(timer.isFull());
    timer.setTime(3.0f);
    EXPECT_TRUE(timer.isFull());
}
