/*
 * Checks how a character picks the stamp to play in a frame, when its summon counts as ready, and
 * which line it says for each reaction. The choice tests give a character stamps with two-second
 * timers, fill some of them, and call think() once per simulated frame. Each of those choices
 * depends on a draw from the generator shared through Services::rand48(), so a test that expects a
 * pick seeds it first. The reaction test instead walks a table with one row per character class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "game/data/RefCharaKind.h"
#include "game/data/StampFactory.h"

using namespace bb;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A character with n command stamps; those listed are charged.
RefPtr<RefChara> enemyWithStamps(size_t n, std::initializer_list<size_t> charged) {
    RefPtr<RefChara> chara = RefCharaMadani::create();
    for (size_t i = 0; i < n; ++i) {
        auto stamp = makeStamp<RefStamp>();
        stamp->getTimer()->setLimitTimer(2.0f);
        chara->addCmdStamp(stamp);
    }
    // A time equal to the limit counts as charged, so setting 2.0 on a 2.0 limit is enough. Each
    // listed index must be below n.
    for (size_t i : charged) chara->getCmdStampList()[i]->getTimer()->setTime(2.0f);
    return chara;
}

}  // namespace

TEST(Thinking, OneChargedStampIsChosenEveryFrameUntilItPlays) {
    Services::rand48().seed(12345);
    auto enemy = enemyWithStamps(1, {0});
    const RefPtr<RefStamp> stamp = enemy->getCmdStampList()[0];
    // With one stamp every draw modulo 1 is 0, so the pick does not depend on the seed. Getting
    // the same stamp 30 times also shows that think() neither starts the stamp nor empties its
    // timer.
    for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(enemy->think(nullptr, nullptr, kFrame), stamp);
    stamp->setPlaying(true);
    for (int frame = 0; frame < 30; ++frame) EXPECT_FALSE(enemy->think(nullptr, nullptr, kFrame));
    stamp->setPlaying(false);
    // The timer was never touched, so clearing the playing flag alone makes the stamp eligible
    // again.
    EXPECT_EQ(enemy->think(nullptr, nullptr, kFrame), stamp);
}

TEST(Thinking, EachFrameTriesOnlyTheStampItsDrawPoints) {
    // The rule draws from the game's 48-bit generator; a twin seeded alike predicts each frame.
    const int64_t seed = 20240601;
    Services::rand48().seed(seed);
    Rand48 twin;
    twin.seed(seed);

    auto enemy = enemyWithStamps(4, {2});
    int chosen = 0, passed = 0;
    for (int frame = 0; frame < 400; ++frame) {
        // The twin must advance exactly once per think() call, or every later prediction would be
        // shifted. A draw of 6 gives 6 % 4 == 2, the charged stamp; a draw of 5 gives 1, which is
        // uncharged, and the frame passes without trying another.
        const bool drawsTheThird = twin.next() % 4 == 2;
        const RefPtr<RefStamp> pick = enemy->think(nullptr, nullptr, kFrame);
        ASSERT_EQ(static_cast<bool>(pick), drawsTheThird) << "frame " << frame;
        if (pick) {
            EXPECT_EQ(pick, enemy->getCmdStampList()[2]);
            ++chosen;
        } else {
            ++passed;
        }
    }
    // Roughly one frame in four, and both outcomes really happened.
    EXPECT_GT(chosen, 60);
    // About 100 picks and 300 passes are expected. Together the two bounds hold the picks between
    // 61 and 159 of the 400 frames.
    EXPECT_GT(passed, 240);
}

TEST(Thinking, StateDoesNotMatterOnlyTheCharge) {
    // An asleep or sealed stamp may still be chosen; the battle refuses to launch it.
    Services::rand48().seed(7);
    auto enemy = enemyWithStamps(1, {0});
    enemy->getCmdStampList()[0]->setState(STAMP_SEALED);
    EXPECT_TRUE(enemy->think(nullptr, nullptr, kFrame));
}

TEST(Thinking, CharactersWithoutStampsNeverChoose) {
    auto empty = RefCharaMagamo::create();
    // An empty list offers neither a count to take a draw modulo nor a first stamp, so both calls
    // must answer null.
    EXPECT_FALSE(empty->think(nullptr, nullptr, kFrame));
    EXPECT_FALSE(empty->thinkWithNakama(nullptr, nullptr, kFrame));
}

TEST(Thinking, AnAllyPlaysItsFirstStampChargedOrNot) {
    auto island = StampFactory::getInstance()->createChara("madagascar");
    ASSERT_TRUE(island);
    const RefPtr<RefStamp> first = island->thinkWithNakama(nullptr, nullptr, kFrame);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getName(), "巨大サイクロン");
    // The timer still reads zero although the stamp was chosen, so charge played no part in the
    // choice.
    EXPECT_EQ(first->getTimer()->getTime(), 0.0f);
}

TEST(Thinking, SummonIsReadyOnceTheCostTimerIsFull) {
    auto chara = RefCharaMadani::create();
    EXPECT_FALSE(chara->isSummon(nullptr, nullptr));
    chara->getTimerSummons()->update(9.99f);
    EXPECT_FALSE(chara->isSummon(nullptr, nullptr));
    // The updates add up: 9.99 is still short and 10.99 is enough. Stepping well past the limit
    // keeps float rounding out of the result.
    chara->getTimerSummons()->update(1.0f);
    EXPECT_TRUE(chara->isSummon(nullptr, nullptr));
}

namespace {

struct ReactionCase {
    const char* who;
    RefPtr<RefChara> (*make)();
    // Lines for 100, 101, 201, 202, 901, 999.
    const char* lines[6];
};

// Gives every class's create() the same signature, returning the base pointer, so that all of them
// fit the table's function pointer.
template <class T>
RefPtr<RefChara> make() {
    return T::create();
}

const ReactionCase kReactionCases[] = {
    {"bear",
     make<RefCharaBear>,
     {"イタァイクマ！！", "ぐぁあああああ！！！", "", "Zzz...", "%s\nまいれクマー！！", "森に帰りたい！"}},
    {"madani", make<RefCharaMadani>, {"マダマダ〜", "マダマダ〜", "", "", "", "マダァ・・・"}},
    {"magamo", make<RefCharaMagamo>, {"", "", "", "", "", "カモォ・・・"}},
    {"marimo", make<RefCharaMarimo>, {"マリッ", "マリィモォ〜！！", "", "", "", "マリマリマリィ・・・"}},
    {"madagascar", make<RefCharaMadagascarIsrand>, {"", "", "", "", "ご紹介しましょう\n%s\nです", ""}},
    {"manjusaka",
     make<RefCharaManjusaka>,
     {"", "", "", "", "惑いなさい、\n%s！", "ま・・・\nまた会いましょう・・・"}},
    {"lion", make<RefCharaLion>, {"", "", "", "", "", ""}},
    {"mappo", make<RefCharaMappo>, {"", "", "", "", "", ""}},
    {"madmappo", make<RefCharaMadMappo>, {"", "", "", "", "", ""}},
    {"matagi", make<RefCharaMatagi>, {"", "", "", "", "", ""}},
    {"mashroom", make<RefCharaMagicMashroom>, {"", "", "", "", "", ""}},
    {"mandrake", make<RefCharaMandrake>, {"", "", "", "", "", ""}},
    {"hoshigame", make<RefCharaMadagascarHoshiGame>, {"", "", "", "", "", ""}},
    {"lizard", make<RefCharaMadagascarLizard>, {"", "", "", "", "", ""}},
    {"menfukurou", make<RefCharaMadagascarMenfukurou>, {"", "", "", "", "", ""}},
    {"mamushigusa", make<RefCharaMamushigusa>, {"", "", "", "", "", ""}},
    {"mamushi", make<RefCharaMamushi>, {"", "", "", "", "", ""}},
    {"matatabi", make<RefCharaMatatabi>, {"", "", "", "", "", ""}},
    {"mantican", make<RefCharaMantican>, {"", "", "", "", "", ""}},
    {"mayoerutamashi", make<RefCharaMayoerutamashi>, {"", "", "", "", "", ""}},
    {"maskingtape", make<RefCharaMaskingTape>, {"", "", "", "", "", ""}},
    {"mannenhitsu", make<RefCharaMannenhitsu>, {"", "", "", "", "", ""}},
    {"malachitegreen", make<RefCharaMalachitegreen>, {"", "", "", "", "", ""}},
    {"marigold", make<RefCharaMarigold>, {"", "", "", "", "", ""}},
    {"magenta", make<RefCharaMagenta>, {"", "", "", "", "", ""}},
    {"marcchagall", make<RefCharaMarcchagall>, {"", "", "", "", "", ""}},
};

}  // namespace

TEST(Thinking, EveryClassSaysItsOwnLines) {
    // The order must match the columns of ReactionCase::lines, because one index reads both. A
    // seventh event would need a seventh column, or the loop would read past the array.
    const ReactionType events[] = {REACTION_DAMAGE, REACTION_BIG_DAMAGE, REACTION_POISON,
                                   REACTION_SLEEP,  REACTION_SUMMON,     REACTION_DEFEATED};
    for (const ReactionCase& c : kReactionCases) {
        SCOPED_TRACE(c.who);
        auto chara = c.make();
        ASSERT_TRUE(chara);
        for (size_t i = 0; i < std::size(events); ++i) {
            SCOPED_TRACE(events[i]);
            EXPECT_EQ(chara->reActionMsg(events[i]), c.lines[i]);
        }
        // Zero is none of the listed codes, so even a talkative class has nothing to say for it.
        EXPECT_EQ(chara->reActionMsg(static_cast<ReactionType>(0)), "");
    }
}
