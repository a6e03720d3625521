/*
 * Checks the buff rules on a bare RefChara, with no scene or battle loop. BuffRules::apply puts a
 * buff in the list and changes the stamps it touches, tick advances the timers and reports each
 * buff that falls due, and expire removes those whose count is 0, restores their stamps and
 * returns their types. A frame is one tick followed by one expire, as in tickTimesUntilGone. The
 * random generator is passed in, so a draw can be predicted from its seed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/Random.h"
#include "game/battle/BuffRules.h"
#include "game/data/RefCharaKind.h"

using namespace bb;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The bear kind brings no command stamps of its own, so the list holds exactly n; the comparisons
// with states() rely on that.
RefPtr<RefChara> fighterWithStamps(size_t n) {
    RefPtr<RefChara> chara = RefCharaBear::create();
    for (size_t i = 0; i < n; ++i) chara->addCmdStamp(makeStamp<RefStamp>());
    return chara;
}

RefPtr<RefBuff> makeBuff(float tick, int count, BuffType type) {
    auto buff = RefBuff::create();
    buff->setup(tick, count, type);
    return buff;
}

// Copies the states in slot order, so a result taken before a change can be compared with one
// taken after it.
std::vector<StampState> states(RefChara& chara) {
    std::vector<StampState> out;
    for (const auto& stamp : chara.getCmdStampList()) out.push_back(stamp->getState());
    return out;
}

// Runs frames until the buff list is empty; returns the battle times of every tick.
std::vector<float> tickTimesUntilGone(RefChara& chara, float limitSeconds) {
    std::vector<float> times;
    float now = 0.0f;
    // The time limit ends the loop when a buff never expires; the caller then sees too many or too
    // few ticks instead of a hang.
    for (int frame = 0; !chara.getBuffList().empty() && now < limitSeconds; ++frame) {
        // Worked out from the frame number and not summed up, so the reported times gather no
        // rounding error.
        now = static_cast<float>(frame + 1) * kFrame;
        // tick comes before expire, so a buff's last tick is still reported and the buff goes in
        // that same frame.
        BuffRules::tick(chara, kFrame, [&](const RefBuff&) { times.push_back(now); });
        BuffRules::expire(chara);
    }
    return times;
}

}  // namespace

TEST(BuffRules, SleepPutsEveryCommandStampAsleepUntilItEnds) {
    Rand48 random;
    auto bear = fighterWithStamps(3);
    // An automatic stamp as a control: sleep must leave it ready.
    bear->addAutoStamp(makeStamp<RefStamp>());
    ASSERT_TRUE(BuffRules::apply(*bear, makeBuff(1.0f, 2, BUFF_SLEEP), random));
    EXPECT_EQ(states(*bear), std::vector<StampState>(3, STAMP_ASLEEP));
    EXPECT_EQ(bear->getAutoStampList()[0]->getState(), STAMP_READY);

    const auto ticks = tickTimesUntilGone(*bear, 10.0f);
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_EQ(states(*bear), std::vector<StampState>(3, STAMP_READY));
}

TEST(BuffRules, SealHoldsTheDrawnStampAndGivesBackThatOne) {
    // The draw comes from the generator it is handed; a twin seeded alike predicts it.
    std::vector<bool> seen(4, false);
    for (int64_t seed = 1; seed <= 40; ++seed) {
        Rand48 random, twin;
        random.seed(seed);
        twin.seed(seed);
        const auto expected = static_cast<int32_t>(twin.next() % 4);

        auto enemy = fighterWithStamps(4);
        // With a count of 1 the seal ends at its first tick, so each seed goes through both the
        // sealing and the release.
        auto seal = makeBuff(1.0f, 1, BUFF_SEAL);
        ASSERT_TRUE(BuffRules::apply(*enemy, seal, random));
        // The buff keeps the drawn slot as its index, which is how expire finds the stamp to give
        // back.
        ASSERT_EQ(seal->getIndex(), expected) << "seed " << seed;
        std::vector<StampState> want(4, STAMP_READY);
        want[static_cast<size_t>(expected)] = STAMP_SEALED;
        EXPECT_EQ(states(*enemy), want);
        seen[static_cast<size_t>(expected)] = true;

        tickTimesUntilGone(*enemy, 5.0f);
        EXPECT_EQ(states(*enemy), std::vector<StampState>(4, STAMP_READY));
    }
    EXPECT_EQ(seen, std::vector<bool>(4, true)) << "every slot should come up over 40 seeds";
}

TEST(BuffRules, ASecondBuffOfATypeIsRefusedAndChangesNothing) {
    const BuffType kTypes[] = {BUFF_POISON, BUFF_SLEEP,    BUFF_SEAL,     BUFF_ATK_UP,
                               BUFF_DEF_UP, BUFF_ATK_DOWN, BUFF_DEF_DOWN, BUFF_SHIELD};
    for (BuffType type : kTypes) {
        Rand48 random;
        auto bear = fighterWithStamps(2);
        auto first = makeBuff(1.0f, 6, type);
        ASSERT_TRUE(BuffRules::apply(*bear, first, random));
        // A null callback is allowed: the count still drops, only the report is left out.
        BuffRules::tick(*bear, 1.0f, nullptr);  // one tick spent: 5 left
        const auto before = states(*bear);

        auto second = makeBuff(1.0f, 9, type);
        EXPECT_FALSE(BuffRules::apply(*bear, second, random)) << "type " << type;
        ASSERT_EQ(bear->getBuffList().size(), 1u);
        EXPECT_EQ(bear->getBuffList()[0], first);
        // The second buff's count of 9 is not taken over. The states are compared as well, since a
        // refused sleep or seal must not touch a stamp.
        EXPECT_EQ(first->getCnt(), 5);
        EXPECT_EQ(states(*bear), before) << "type " << type;
    }
    // Other types still get in beside it.
    Rand48 random;
    auto bear = fighterWithStamps(1);
    EXPECT_TRUE(BuffRules::apply(*bear, makeBuff(1.0f, 3, BUFF_SLEEP), random));
    EXPECT_TRUE(BuffRules::apply(*bear, makeBuff(1.0f, 3, BUFF_SEAL), random));
    // A null buff is refused too and leaves no entry, so the size below stays at 2.
    EXPECT_FALSE(BuffRules::apply(*bear, nullptr, random));
    EXPECT_EQ(bear->getBuffList().size(), 2u);
}

TEST(BuffRules, PoisonTicksItsCountAtItsTickLengthThenEnds) {
    Rand48 random;
    auto bear = fighterWithStamps(1);
    ASSERT_TRUE(BuffRules::apply(*bear, makeBuff(5.0f, 10, BUFF_POISON), random));
    // The poison needs 10 * 5 = 50 s, well inside the limit of 80.
    const auto ticks = tickTimesUntilGone(*bear, 80.0f);
    ASSERT_EQ(ticks.size(), 10u);
    EXPECT_NEAR(ticks[0], 5.0f, 2 * kFrame);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], 5.0f, 2 * kFrame);
    EXPECT_TRUE(bear->getBuffList().empty()) << "gone in the pass of its last tick";
}

TEST(BuffRules, ALongFrameTicksOnceAndDropsTheRest) {
    Rand48 random;
    auto bear = fighterWithStamps(1);
    auto poison = makeBuff(1.0f, 3, BUFF_POISON);
    BuffRules::apply(*bear, poison, random);
    int ticks = 0;
    // A step of 3.5 s covers three whole ticks of 1 s, yet one is counted: the count goes from 3
    // to 2 and the timer restarts at 0, without carrying over the other 2.5 s.
    BuffRules::tick(*bear, 3.5f, [&](const RefBuff&) { ++ticks; });
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(poison->getCnt(), 2);
    EXPECT_FLOAT_EQ(poison->getTimer()->getTime(), 0.0f);
}

TEST(BuffRules, TicksComeInListOrder) {
    Rand48 random;
    auto bear = fighterWithStamps(1);
    BuffRules::apply(*bear, makeBuff(1.0f, 3, BUFF_POISON), random);
    BuffRules::apply(*bear, makeBuff(1.0f, 3, BUFF_SLEEP), random);
    // With a tick of 2 s the shield is not due after 1 s, so it is missing from the order below.
    BuffRules::apply(*bear, makeBuff(2.0f, 3, BUFF_SHIELD), random);
    std::vector<BuffType> order;
    BuffRules::tick(*bear, 1.0f, [&](const RefBuff& b) { order.push_back(b.getBuffType()); });
    EXPECT_EQ(order, (std::vector<BuffType>{BUFF_POISON, BUFF_SLEEP}));
}

TEST(BuffRules, EveryExpiredBuffGoesInOnePassWithoutSkippingNeighbours) {
    Rand48 random;
    auto bear = fighterWithStamps(2);
    // Sleep and poison stand next to each other and end together: a removal that moved on one
    // place after erasing would step over the poison. The shield between poison and attack up has
    // to survive.
    BuffRules::apply(*bear, makeBuff(1.0f, 1, BUFF_SLEEP), random);
    BuffRules::apply(*bear, makeBuff(1.0f, 1, BUFF_POISON), random);
    BuffRules::apply(*bear, makeBuff(1.0f, 5, BUFF_SHIELD), random);
    BuffRules::apply(*bear, makeBuff(1.0f, 1, BUFF_ATK_UP), random);
    BuffRules::tick(*bear, 1.0f, nullptr);
    // The types are returned in list order.
    EXPECT_EQ(BuffRules::expire(*bear), (std::vector<BuffType>{BUFF_SLEEP, BUFF_POISON, BUFF_ATK_UP}));
    ASSERT_EQ(bear->getBuffList().size(), 1u);
    EXPECT_EQ(bear->getBuffList()[0]->getBuffType(), BUFF_SHIELD);
    EXPECT_EQ(states(*bear), std::vector<StampState>(2, STAMP_READY));
}

TEST(BuffRules, AnEndedPoisonIsRemovedAtTheNextPassWithoutAnotherTick) {
    // What a shower or a removeBuffType does: the count drops to 0 and the pass ends it.
    Rand48 random;
    auto bear = fighterWithStamps(1);
    BuffRules::apply(*bear, makeBuff(5.0f, 10, BUFF_POISON), random);
    // Leaves the poison 1 s into its 5 s tick with a count of 9, so neither its timer nor its
    // count is about to end it.
    BuffRules::tick(*bear, 1.0f, nullptr);
    // The entry stays in the list with a count of 0 until expire takes it out, and tick must pass
    // over it in the meantime.
    bear->removeBuffType(BUFF_POISON);
    int ticks = 0;
    BuffRules::tick(*bear, kFrame, [&](const RefBuff&) { ++ticks; });
    EXPECT_EQ(BuffRules::expire(*bear), std::vector<BuffType>{BUFF_POISON});
    EXPECT_EQ(ticks, 0);
}

TEST(BuffRules, OddBuffsAreHandledSafely) {
    Rand48 random;
    // A seal on a fighter without command stamps seals nothing and still ends cleanly.
    auto empty = fighterWithStamps(0);
    auto seal = makeBuff(1.0f, 1, BUFF_SEAL);
    ASSERT_TRUE(BuffRules::apply(*empty, seal, random));
    // An index of -1 means that no slot was drawn.
    EXPECT_EQ(seal->getIndex(), -1);
    EXPECT_EQ(tickTimesUntilGone(*empty, 5.0f).size(), 1u);

    // A buff never set up has no timer: it never ticks and its count of 0 ends it.
    auto bare = fighterWithStamps(1);
    // apply accepts a buff without a timer, so tick and expire both have to cope with one in the
    // list.
    ASSERT_TRUE(BuffRules::apply(*bare, RefBuff::create(), random));
    int ticks = 0;
    BuffRules::tick(*bare, 1.0f, [&](const RefBuff&) { ++ticks; });
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(BuffRules::expire(*bare).size(), 1u);

    // A seal whose index points past the list (the list shrank meanwhile) gives back nothing.
    auto shrunk = fighterWithStamps(3);
    auto late = makeBuff(1.0f, 1, BUFF_SEAL);
    BuffRules::apply(*shrunk, late, random);
    // Valid slots here are 0 to 2, so 7 stands for a slot that no longer exists. The buff must
    // still be removed.
    late->setIndex(7);
    BuffRules::tick(*shrunk, 1.0f, nullptr);
    EXPECT_EQ(BuffRules::expire(*shrunk).size(), 1u);
}
