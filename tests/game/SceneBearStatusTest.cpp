/*
 * Checks the price curve of the four status rows by itself, then the status window that charges
 * those prices. The price tests call SC_Bear's static functions and need no running game. The
 * others set levels and money before open(), tap a row's button and compare player, money, row
 * texts and recorded message boxes. Together they fix the order of a raise: money is checked
 * first, then the cap, and a refusal leaves level and money as they were.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "SceneBearFixture.h"

namespace bb::test {
namespace {

// The two lists are read in parallel: prices[j] is the price at levels[j].
struct PriceCase {
    const char* label;
    std::vector<int32_t> levels, prices;
};

// The fraction is cut off at every step, not once at the end. HP grows by a tenth per 5 points:
// 133 gives 146.3, so 146, and that gives 160.6, so 160. Compounding without the cuts would reach
// 161.
TEST(SceneBearPrice, GrowsByTheRateOncePerStep) {
    const PriceCase cases[] = {
        {"HP ", {30, 35, 40, 45, 50, 55}, {100, 110, 121, 133, 146, 160}},
        {"ATK", {1, 2, 3, 4}, {100, 104, 108, 112}},
        {"DEF", {1, 2, 3, 4}, {100, 104, 108, 112}},
        {"MA", {1, 2, 3, 4}, {100, 105, 110, 115}},
    };
    size_t count = 0;
    const BearStatusRow* rows = SC_Bear::statusRows(&count);
    // Must stop the test on a mismatch, because the loop indexes cases with the row count.
    ASSERT_EQ(count, std::size(cases));
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_STREQ(rows[i].label, cases[i].label);
        for (size_t j = 0; j < cases[i].levels.size(); ++j)
            EXPECT_EQ(SC_Bear::statusPrice(cases[i].levels[j], rows[i]), cases[i].prices[j])
                << "level " << cases[i].levels[j];
    }
}

// Levels a damaged save can hold: below the base and far past the cap used to loop for minutes
// and overflow; they cost what the row's ends cost.
TEST(SceneBearPrice, LevelsOutsideTheRowCostWhatItsEndsCost) {
    size_t count = 0;
    const BearStatusRow* rows = SC_Bear::statusRows(&count);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(rows[i].label);
        // Expected prices come from each row's own base and cap, so the test does not depend on
        // their values.
        const int32_t atBase = SC_Bear::statusPrice(rows[i].base, rows[i]);
        const int32_t atCap = SC_Bear::statusPrice(rows[i].cap, rows[i]);
        for (int32_t level : {INT32_MIN, -1, 0})
            EXPECT_EQ(SC_Bear::statusPrice(level, rows[i]), atBase) << level;
        for (int32_t level : {rows[i].cap + 1, 99999, INT32_MAX})
            EXPECT_EQ(SC_Bear::statusPrice(level, rows[i]), atCap) << level;
    }
}

TEST_F(SceneBearTest, ShowsEveryStatusWithItsLevelAndPrice) {
    // HP 40 is two steps of 5 above 30, hence the price 121. The trailing space in "HP " belongs
    // to the label and to the node's name, so lookups need it.
    player().getHp()->setMax(40);
    open();
    EXPECT_EQ(rowTexts("HP "), (std::vector<std::string>{"HP ", "40", "121"}));
    // ATK keeps its loaded level, so the expected level and price are computed, not written out.
    EXPECT_EQ(rowTexts("ATK"), (std::vector<std::string>{"ATK", std::to_string(player().getAtk()->getMax()),
                                                         std::to_string(SC_Bear::statusPrice(
                                                             player().getAtk()->getMax(), row("ATK")))}));
    EXPECT_EQ(bear()->getSpHeader()->getTxTitle()->getString(), SC_Bear::kTitleKuma);
}

// The price at HP 35 is 110, which is all the money there is, so the comparison must accept
// equality. Current HP rises by the same 5 as the maximum, from 20 to 25, and is not refilled.
TEST_F(SceneBearTest, RaisingWithExactlyThePriceSucceedsAndLeavesNothing) {
    player().getHp()->setMax(35);
    player().getHp()->setValue(20);
    gm().setMoney(110);
    open();
    tapLevelUp("HP ");

    EXPECT_TRUE(MessageBox::getRecorded().empty());
    EXPECT_EQ(player().getHp()->getMax(), 40);
    EXPECT_EQ(player().getHp()->getValue(), 25);
    EXPECT_EQ(gm().getMoney(), 0);
    EXPECT_EQ(savedBear()->getHp()->getMax(), 40);
    EXPECT_EQ(rowTexts("HP "), (std::vector<std::string>{"HP ", "40", "121"}));
    // The bear shows the stamp of what was raised.
    auto* kuma = bear()->getWindowKuma()->getChildByTag<Sprite>(SC_Bear::kTagKumaPicture);
    ASSERT_NE(kuma, nullptr);
    EXPECT_NE(kuma->getTexture()->getSourcePath().find("stamp_kuma_hp.png"), std::string::npos);
    // Checked before the clock moves: the picture starts at its largest size and has settled at
    // 0.8 after 0.35 s.
    EXPECT_FLOAT_EQ(kuma->getScale(), 1.5f);
    // Even at its largest the pop keeps off the row labels.
    for (const char* label : {"HP ", "ATK", "DEF", "MA"}) {
        const Node* rowNode = bear()->getWindowKuma()->getChildByName(label);
        ASSERT_NE(rowNode, nullptr);
        // The label's box is measured inside its row, so the row's x is added to bring it into the
        // window's space, where the picture's box is measured.
        const float labelLeft =
            rowNode->getPositionX() + childrenOf<Label>(rowNode).at(0)->getBoundingBox().getMinX();
        EXPECT_LT(kuma->getBoundingBox().getMaxX(), labelLeft) << label;
    }
    step(0.35f);
    EXPECT_FLOAT_EQ(kuma->getScale(), 0.8f);
}

// At level 2 the price is 104, so 103 is the largest sum that must still be refused.
TEST_F(SceneBearTest, TooLittleMoneyChangesNothing) {
    player().getAtk()->setMax(2);
    gm().setMoney(103);
    open();
    tapLevelUp("ATK");

    EXPECT_EQ(MessageBox::getRecorded(),
              (std::vector<MessageBox::Shown>{{"マネー不足", "104マネー必要クマ！"}}));
    EXPECT_EQ(player().getAtk()->getMax(), 2);
    EXPECT_EQ(gm().getMoney(), 103);
    EXPECT_EQ(rowTexts("ATK"), (std::vector<std::string>{"ATK", "2", "104"}));
}

TEST_F(SceneBearTest, StatusesStopBelowTheirCap) {
    struct CapCase {
        const char* label;
        int32_t from, last;
    };
    // From each starting level one raise succeeds, HP 190 to 195 and the others 39 to 40; the next
    // is refused.
    const CapCase cases[] = {{"HP ", 190, 195}, {"ATK", 39, 40}, {"DEF", 39, 40}, {"MA", 39, 40}};
    // The row holds a pointer to the member function that returns its status. The outer
    // parentheses are needed because a call binds tighter than .* does.
    for (const CapCase& c : cases) {
        (player().*row(c.label).status)()->setMax(c.from);
    }
    // With the purse full, a refusal can come from the cap alone.
    gm().setMoney(GameManager::kMoneyMax);
    open();
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Drops the refusal recorded for the previous row, so the successful raise can be checked
        // for silence.
        MessageBox::clearRecorded();
        tapLevelUp(c.label);
        EXPECT_EQ((player().*row(c.label).status)()->getMax(), c.last);
        EXPECT_TRUE(MessageBox::getRecorded().empty());
        const int money = gm().getMoney();
        tapLevelUp(c.label);
        EXPECT_EQ((player().*row(c.label).status)()->getMax(), c.last);
        EXPECT_EQ(gm().getMoney(), money);
        EXPECT_EQ(MessageBox::getRecorded(),
                  (std::vector<MessageBox::Shown>{{"マックス", "今はこれ以上上がらないクマ！"}}));
    }
}

// MA 40 is the last reachable level and there is no money, so both refusals apply. The single
// message names the money, which is therefore checked before the cap.
TEST_F(SceneBearTest, APoorPlayerAtTheCapHearsAboutTheMoney) {
    player().getMa()->setMax(40);
    gm().setMoney(0);
    open();
    tapLevelUp("MA");
    ASSERT_EQ(MessageBox::getRecorded().size(), 1u);
    EXPECT_EQ(MessageBox::getRecorded()[0].title, "マネー不足");
}

TEST_F(SceneBearTest, BackFromTheStatusWindowGoesHome) {
    open();
    tapNode(bear()->getBtnEnemy());
    // The zero step lets the director carry out the scene change requested by the tap.
    step(0);
    EXPECT_EQ(homesOpened, 1);
}

TEST_F(SceneBearTest, HelpOpensOnTheFirstVisitOnly) {
    open(false);
    EXPECT_TRUE(gm().isShowedBearHelp());
    const size_t withHelp = bear()->getChildrenCount();
    // Replaced directly, not through open(), which by default would save the help flag itself.
    // Here the flag must come from the first visit. The second screen then has exactly one child
    // fewer, the help.
    Director::getInstance()->replaceScene(SceneRegistry::create(SC_Bear::kName));
    step(0);
    step(0.2f);
    EXPECT_EQ(bear()->getChildrenCount(), withHelp - 1);
}

}  // namespace
}  // namespace bb::test
