// The queue between the game's sets and the disk: commits reach the disk in order and whole, a
// busy disk keeps them, a failing one takes them back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/ScratchDir.h"
#include "support/ScriptedPreferenceStore.h"

namespace bb {
namespace {

using test::ScriptedPreferenceStore;
using Outcome = ScriptedPreferenceStore::Outcome;
constexpr std::chrono::seconds kLimit{5};

TEST(StoreQueue, CommitsReachTheDiskInOrderWholeAndAfterABusySpell) {
    ScriptedPreferenceStore store;
    store.script({Outcome::Busy, Outcome::Busy, Outcome::Busy});
    store.setInt("game_status_money", 100);
    store.batch([&] {
        store.setInt("game_status_money", 40);
        store.batch([&] { store.setInt("chara_kuma_max_hp", 31); });  // joins the outer batch
    });
    store.setBool("show_help_bear", true);
    // The game reads its own writes at once, written or not.
    EXPECT_EQ(store.getInt("game_status_money", 0), 40);
    EXPECT_EQ(store.getInt("chara_kuma_max_hp", 0), 31);
    EXPECT_EQ(store.queuedCommits(), 3u);

    EXPECT_TRUE(store.waitUntilWritten(kLimit));
    EXPECT_EQ(store.queuedCommits(), 0u);
    EXPECT_EQ(store.attempts(), 4u) << "three busy tries, then one write for the whole queue";
    EXPECT_EQ(store.written(),
              (std::vector<std::string>{"game_status_money=100", "game_status_money=40 chara_kuma_max_hp=31",
                                        "show_help_bear=1"}));
}

TEST(StoreQueue, ALostCommitTakesBackItselfAndWhatFollowedAndIsToldOncePerSpell) {
    test::LogCapture log;
    ScriptedPreferenceStore store;
    std::vector<bool> told;
    store.setLostWritesListener([&](bool tell) { told.push_back(tell); });
    store.setInt("game_status_money", 500);
    ASSERT_TRUE(store.waitUntilWritten(kLimit));

    // The disk fills: a trade and the set made on top of it both go, memory is the disk's again.
    store.script({Outcome::Lost});
    store.batch([&] {
        store.setInt("game_status_money", 200);
        store.setInt("chara_kuma_max_hp", 40);
    });
    store.setBool("show_help_bear", true);
    EXPECT_FALSE(store.waitUntilWritten(kLimit));
    EXPECT_EQ(store.getInt("game_status_money", 0), 500);
    EXPECT_FALSE(store.hasKey("chara_kuma_max_hp"));
    EXPECT_FALSE(store.hasKey("show_help_bear"));
    EXPECT_EQ(store.queuedCommits(), 0u);

    // Still full: undone again, but the player already knows.
    store.script({Outcome::Lost});
    store.setInt("game_status_money", 300);
    EXPECT_FALSE(store.waitUntilWritten(kLimit));
    EXPECT_EQ(store.getInt("game_status_money", 0), 500);

    // Space again: writes land; a later failure is news again.
    store.setInt("game_status_money", 450);
    EXPECT_TRUE(store.waitUntilWritten(kLimit));
    store.script({Outcome::Lost});
    store.setInt("game_status_money", 10);
    EXPECT_FALSE(store.waitUntilWritten(kLimit));
    EXPECT_EQ(store.getInt("game_status_money", 0), 450);

    EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(store.written(), (std::vector<std::string>{"game_status_money=500", "game_status_money=450"}));
}

}  // namespace
}  // namespace bb
