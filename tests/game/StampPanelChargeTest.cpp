/*
 * Checks the charging arithmetic on a single stamp, without a battle or a panel. Time is fed in
 * frames of 1/60 s; a busy bear charges at a quarter of the speed, and a sealed or playing stamp
 * does not charge at all.
 */
#include <gtest/gtest.h>

#include "game/battle/StampCharge.h"

using namespace bb;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Frames of 1/60 s until the stamp is full (or the cap of frames runs out).
int framesToFull(RefStamp& stamp, bool busy, int cap) {
    // A result equal to cap means the stamp never filled, which is how the caller recognises the
    // cases with negative seconds.
    int frames = 0;
    while (!stamp.getTimer()->isFull() && frames < cap) {
        StampCharge::advance(stamp, kFrame, busy);
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(StampPanelCharge, FourSecondStampTakesFourOrSixteenSecondsOrNeverFills) {
    struct Case {
        bool busy;
        StampState state;
        bool playing;
        float seconds;  // < 0: never fills
    };
    const Case kCases[] = {
        {false, STAMP_READY, false, 4.0f},   {true, STAMP_READY, false, 16.0f},
        {false, STAMP_ASLEEP, false, 4.0f},  {true, STAMP_ASLEEP, false, 16.0f},
        {false, STAMP_SEALED, false, -1.0f}, {true, STAMP_SEALED, false, -1.0f},
        {false, STAMP_READY, true, -1.0f},
    };
    for (const Case& c : kCases) {
        auto stamp = makeStamp<RefStamp>();
        stamp->getTimer()->setLimitTimer(4.0f);
        stamp->setState(c.state);
        stamp->setPlaying(c.playing);
        // 1800 frames are 30 s, well beyond the slowest filling case of 16 s or 960 frames.
        const int cap = 60 * 30;
        const int frames = framesToFull(*stamp, c.busy, cap);
        if (c.seconds < 0) {
            EXPECT_EQ(frames, cap) << "state " << c.state << " playing " << c.playing;
            EXPECT_FLOAT_EQ(stamp->getTimer()->getTime(), 0.0f);
        } else {
            // Adding 1/60 over and over gathers rounding error, so the limit may be reached a
            // frame early or late.
            EXPECT_NEAR(frames * kFrame, c.seconds, 2 * kFrame) << "busy " << c.busy << " state " << c.state;
            EXPECT_FLOAT_EQ(stamp->getTimer()->getTime(), 4.0f) << "capped at its limit";
        }
    }
}

TEST(StampPanelCharge, FractionIsTimeOverLimit) {
    auto stamp = makeStamp<RefStamp>();
    stamp->getTimer()->setLimitTimer(8.0f);
    stamp->getTimer()->setTime(2.0f);
    EXPECT_FLOAT_EQ(StampCharge::fraction(*stamp), 0.25f);
    stamp->getTimer()->setLimitTimer(0.0f);
    EXPECT_FLOAT_EQ(StampCharge::fraction(*stamp), 1.0f)
        << "a zero limit counts as full, not a division by 0";
}
