// A trade (a status bought, a stamp sold, a gacha draw) is saved in one commit: whenever the
// game is killed, the save a restart reads holds the whole trade or none of it, never the money
// without the goods or the goods without the money.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "SceneBearFixture.h"
#include "game/scenes/SC_Gacha.h"
#include "support/DyingPreferenceStore.h"
#include "support/ScriptedPreferenceStore.h"

namespace bb::test {
namespace {

class TradeCommit : public SceneBearTest {
protected:
    struct Trade {
        const char* what;
        std::function<void(TradeCommit&)> prepare;  // the screens before the trade: not part of it
        std::function<void(TradeCommit&)> act;
    };
    struct Outcome {
        std::map<std::string, std::string> saved;  // what a restart would read
        size_t commits = 0;                        // commits the act made
    };

    // From the start save, on a freshly loaded game with the bear screen open: prepares, lets
    // only `landing` commits of the act reach the save (all when empty), and acts.
    Outcome play(const MemoryPreferenceStore& start, const Trade& trade, std::optional<size_t> landing) {
        GameManager::destroyInstance();
        auto dying = std::make_shared<DyingPreferenceStore>(start);
        Services::setPreferences(dying);
        gm().load();
        open();
        trade.prepare(*this);
        const size_t before = dying->commits();
        if (landing) dying->dieAfter(*landing);
        trade.act(*this);
        return {DyingPreferenceStore::snapshot(dying->durable()), dying->commits() - before};
    }
};

TEST_F(TradeCommit, AKillAtAnyCommitKeepsTheWholeTradeOrNoneOfIt) {
    SC_Gacha::registerScene();
    const size_t pick = firstUnequipped();
    own(pick, 3);
    gm().setMoney(0);
    gm().addMoney(5000);
    gm().saveShowedBearHelp();
    // The fixture's store stays as it is now: every play starts from a copy of it.
    const MemoryPreferenceStore& start = *store;

    const Trade kTrades[] = {
        {"raise HP", [](TradeCommit&) {}, [](TradeCommit&) { tapLevelUp("HP "); }},
        {"sell a stamp",
         [pick](TradeCommit&) {
             tapStampSlot(0);
             tapCatalogue(pick);
             tapNode(stampPart<Button>("btnSaled"));
             step(0.5f);
         },
         [](TradeCommit&) { tap(kConfirmOk); }},
        {"draw the normal gacha", [](TradeCommit&) {},
         [](TradeCommit&) {
             GameManager::getInstance()->goGachaScene(
                 nullptr, StampFactory::getInstance()->createGacha(GACHA_NORMAL).get());
         }},
    };
    for (const Trade& trade : kTrades) {
        SCOPED_TRACE(trade.what);
        const Outcome none = play(start, trade, 0);
        const Outcome whole = play(start, trade, std::nullopt);
        ASSERT_NE(none.saved, whole.saved) << "the trade saved nothing";
        ASSERT_GE(whole.commits, 1u);
        for (size_t landing = 1; landing < whole.commits; ++landing) {
            SCOPED_TRACE("killed after commit " + std::to_string(landing) + " of " +
                         std::to_string(whole.commits));
            const Outcome cut = play(start, trade, landing);
            EXPECT_TRUE(cut.saved == none.saved || cut.saved == whole.saved) << "half a trade was saved";
        }
    }
}

// A trade the disk cannot take is undone in memory too: the player keeps the money and not the
// goods, hears of it once, and the screen that showed the trade gives way to home. Once the disk
// takes writes again, a trade lands whole.
TEST_F(TradeCommit, ATradeThatCannotBeSavedIsUndoneAndToldOnce) {
    gm().setMoney(0);
    gm().addMoney(5000);
    gm().saveShowedBearHelp();
    auto disk = std::make_shared<ScriptedPreferenceStore>(store.get());
    GameManager::destroyInstance();
    Services::setPreferences(disk);
    gm().load();
    const int hp = gm().getRefPlayerChara()->getHp()->getMax();
    const auto lostNotices = [] {
        size_t n = 0;
        for (const auto& box : MessageBox::getRecorded()) n += box.text == GameManager::kSaveLostText;
        return n;
    };

    disk->refuseAll(true);  // the disk is full for both tries
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        open(false);  // the help was seen before: opening writes nothing
        tapLevelUp("HP ");
        step(1 / 60.f);  // the disk refuses the commit
        step(1 / 60.f);  // home replaces the bear screen
        EXPECT_EQ(gm().getMoney(), 5000);
        EXPECT_EQ(gm().getRefPlayerChara()->getHp()->getMax(), hp);
        EXPECT_EQ(homesOpened, attempt);
        EXPECT_EQ(lostNotices(), 1u) << "told once, not once per refused trade";
    }
    EXPECT_TRUE(disk->written().empty());

    disk->refuseAll(false);
    open(false);
    tapLevelUp("HP ");
    ASSERT_TRUE(disk->waitUntilWritten(std::chrono::seconds(5)));
    ASSERT_EQ(disk->written().size(), 1u);
    EXPECT_NE(disk->written()[0].find("chara_kuma_max_hp="), std::string::npos) << disk->written()[0];
    EXPECT_NE(disk->written()[0].find("game_status_money="), std::string::npos) << disk->written()[0];
    EXPECT_LT(gm().getMoney(), 5000);
}

}  // namespace
}  // namespace bb::test
