/*
 * Plays through the bear scene's ally bar, the bestiary it opens and the card of a single Ma.
 * Tests mostly set up allies and kill counts on player() and gm() first, then call open() and tap
 * their way from an ally slot to the list, to a card and to its take or drop button. Results are
 * read from the visible nodes, and for joining and dropping also from the live player and the
 * saved bear.
 */
#include <gtest/gtest.h>

#include "SceneBearFixture.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "game/scenes/BackKey.h"

namespace bb::test {
namespace {

TEST_F(SceneBearTest, AllyBarShowsAlliesByLevelAndEmptySlots) {
    const std::vector<RefChara*> ma = recruitable(1);
    RefPtr<RefChara> ally = StampFactory::getInstance()->createChara(ma[0]->getCharaId());
    ally->setSummonType(SUMMON_LV2);
    player().changeCharaList(ally, 0);
    open();
    const std::vector<Button*> slots = nakamaSlots();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(fileName(slots[0]->getNormalSprite()), "stage_icon_normal.png");
    // Only slot 0 was filled, so slot 1 shows how an empty one looks: the easy icon with a
    // question mark as its title.
    EXPECT_EQ(fileName(slots[1]->getNormalSprite()), "stage_icon_easy.png");
    EXPECT_EQ(slots[1]->getTitleLabel()->getString(), "？");
}

TEST_F(SceneBearTest, BestiaryColoursFollowProgressAndHidesTheUnmet) {
    const std::vector<RefChara*> ma = recruitable(4);
    RefChara *ally = ma[0], *beaten = ma[1], *met = ma[2], *unmet = ma[3];
    // The ally is given no kills, so its colour can come only from being in the player's ally
    // list.
    player().changeCharaList(StampFactory::getInstance()->createChara(ally->getCharaId()), 0);
    gm().addEnemyInfo(*beaten, beaten->getLimitKill());
    gm().addEnemyMeetCnt(*met, 1);
    // One kill short of the limit is the closest a Ma gets without becoming recruitable, so it
    // must still have the plain met colour.
    gm().addEnemyInfo(*met, met->getLimitKill() - 1);
    open();
    tapNakamaSlot(1);
    EXPECT_EQ(bear()->getWindowCurrnet(), bear()->getWindowEnemy());
    EXPECT_EQ(bear()->getSpHeader()->getTxTitle()->getString(), SC_Bear::kTitleEnemy);
    // Unmet Ma have an item in the list as well; it is hidden and has zero height, so it takes up
    // no room.
    ASSERT_EQ(enemyList()->getItems().size(), gm().getEnemyList().size());

    EXPECT_EQ(nameColour(ally), SC_Bear::kNameAlly);
    EXPECT_EQ(nameColour(beaten), SC_Bear::kNameRecruitable);
    EXPECT_EQ(nameColour(met), SC_Bear::kNameMet);
    for (const RefChara* shown : {ally, beaten, met}) EXPECT_TRUE(enemyItem(shown)->isVisible());
    EXPECT_FALSE(enemyItem(unmet)->isVisible());
    EXPECT_EQ(enemyItem(unmet)->getContentSize().height, 0);
}

TEST_F(SceneBearTest, TheSlotsAllyIsHighlighted) {
    const std::vector<RefChara*> ma = recruitable(2);
    player().changeCharaList(StampFactory::getInstance()->createChara(ma[1]->getCharaId()), 0);
    open();
    tapNakamaSlot(0);
    // The highlight is not a flag but a sprite in the item with a particular colour, so the helper
    // searches the item's sprites for it. The Ma that is no ally serves as the counter-check.
    const auto highlights = [&](const RefChara* enemy) {
        for (const Sprite* part : childrenOf<Sprite>(enemyItem(enemy)))
            if (part->getColor() == SC_Bear::kHighlightColor) return true;
        return false;
    };
    EXPECT_TRUE(highlights(ma[1]));
    EXPECT_FALSE(highlights(ma[0]));
}

TEST_F(SceneBearTest, ABeatenMaCanJoinFromItsCard) {
    const std::vector<RefChara*> ma = recruitable(1);
    RefChara* enemy = ma[0];
    // Reaching the kill limit exactly is enough: the card then reads limit / limit and offers the
    // take button.
    gm().addEnemyInfo(*enemy, enemy->getLimitKill());
    gm().addEnemySummonCnt(*enemy, 3);
    open();
    tapNakamaSlot(0);
    tapEnemy(enemy);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popupText("txName"), enemy->getName());
    EXPECT_EQ(popupText("txKill"),
              formatString("倒した回数 \n%d / %d", enemy->getLimitKill(), enemy->getLimitKill()));
    EXPECT_EQ(popupText("txSummonNum"), "召喚した回数\n3");
    // Guards the access to the first stamp on the next line.
    ASSERT_FALSE(enemy->getCmdStampList().empty());
    EXPECT_NE(popupText("txStampName").find(enemy->getCmdStampList()[0]->getName()), std::string::npos);
    EXPECT_FALSE(popupButton("btnDrop")->isVisible());
    ASSERT_TRUE(popupButton("btnTake")->isVisible());

    tapNode(popupButton("btnTake"));
    // Runs slightly past the slide time, so the change back to the bear's window is over before it
    // is checked.
    step(SC_Bear::kSlideTime + 0.05f);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(bear()->getWindowCurrnet(), bear()->getWindowKuma());
    ASSERT_EQ(player().getNakamaCharaList().size(), 1u);
    EXPECT_EQ(player().getNakamaCharaList()[0]->getCharaId(), enemy->getCharaId());
    // The test never saves by itself, so an ally found here shows that the take button wrote the
    // save.
    EXPECT_EQ(savedBear()->getNakamaCharaList().size(), 1u);
    // A filled slot may have no title label at all or one with no text; either way the question
    // mark of an empty slot is gone.
    EXPECT_TRUE(nakamaSlots().at(0)->getTitleLabel() == nullptr ||
                nakamaSlots().at(0)->getTitleLabel()->getString().empty());
}

TEST_F(SceneBearTest, AMaNotBeatenEnoughKeepsItsSkillHidden) {
    const std::vector<RefChara*> ma = recruitable(1);
    RefChara* enemy = ma[0];
    // Met once and never beaten: the card opens, but the skill's name and detail are masked and
    // joining is not offered.
    gm().addEnemyMeetCnt(*enemy, 1);
    open();
    tapNakamaSlot(0);
    tapEnemy(enemy);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popupText("txStampDetail"), "???");
    EXPECT_NE(popupText("txStampName").find("???"), std::string::npos);
    EXPECT_FALSE(popupButton("btnTake")->isVisible());
    // The card's own back button closes it and nothing else; so does Escape.
    tapNode(childrenOf<Button>(popup()).back());
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(bear()->getWindowCurrnet(), bear()->getWindowEnemy());
    tapEnemy(enemy);
    ASSERT_NE(popup(), nullptr);
    // Sends press and release, as a real keystroke would. The key must close only the card; the
    // bestiary behind it stays the current window with its title.
    Director::getInstance()->getEventDispatcher()->dispatchKey(BackKey::kKeyName, true);
    Director::getInstance()->getEventDispatcher()->dispatchKey(BackKey::kKeyName, false);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(bear()->getWindowCurrnet(), bear()->getWindowEnemy());
    EXPECT_EQ(bear()->getSpHeader()->getTxTitle()->getString(), SC_Bear::kTitleEnemy);
}

// Every Ma's card, beaten (its skill shown) or not: the card lies between the bottom buttons and
// the header, and no two of its texts overlap (the skill detail keeps left of the counters).
TEST_F(SceneBearTest, EveryCardKeepsItsTextsApartAndClearOfTheHeader) {
    open();
    tapNakamaSlot(0);
    for (const auto& enemy : gm().getEnemyList()) {
        // The unbeaten state has to come first, because kills added to gm() stay there for the
        // rest of the test.
        for (const bool beaten : {false, true}) {
            SCOPED_TRACE(enemy->getCharaId() + (beaten ? " beaten" : ""));
            if (beaten) gm().addEnemyInfo(*enemy, enemy->getLimitKill());
            // Twelve summons give a two-digit counter, which makes that text wider when the
            // overlaps are checked.
            gm().addEnemySummonCnt(*enemy, beaten ? 12 : 0);
            // Opens the card directly because the list hides Ma that were never met, so there
            // would be no item to tap.
            bear()->showEnemyInfo(enemy.get(), 0);
            ASSERT_NE(popup(), nullptr);
            const Sprite* card = childrenOf<Sprite>(popup()).at(0);
            // Touching edges are allowed: the card's top may equal the header's bottom, and its
            // bottom the top of the buttons.
            EXPECT_LE(card->getBoundingBox().getMaxY(), bear()->getSpHeader()->getBoundingBox().getMinY());
            EXPECT_GE(card->getBoundingBox().getMinY(), popupButton("btnTake")->getBoundingBox().getMaxY());
            const std::vector<Label*> texts = childrenOf<Label>(popup());
            for (size_t i = 0; i < texts.size(); ++i) {
                const Rect c = card->getBoundingBox(), t = texts[i]->getBoundingBox();
                // Each text must lie wholly inside the card, on all four sides.
                EXPECT_TRUE(t.getMinX() >= c.getMinX() && t.getMaxX() <= c.getMaxX() &&
                            t.getMinY() >= c.getMinY() && t.getMaxY() <= c.getMaxY())
                    << texts[i]->getString();
                // Starting at i + 1 compares each pair once and never a text with itself.
                for (size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(texts[i]->getBoundingBox().intersectsRect(texts[j]->getBoundingBox()))
                        << texts[i]->getString() << " / " << texts[j]->getString();
            }
        }
    }
}

TEST_F(SceneBearTest, AnAllyCanBeDroppedFromItsCard) {
    const std::vector<RefChara*> ma = recruitable(1);
    RefChara* enemy = ma[0];
    gm().addEnemyInfo(*enemy, enemy->getLimitKill());
    player().changeCharaList(StampFactory::getInstance()->createChara(enemy->getCharaId()), 0);
    // Saves with the ally in place, so that the empty saved list at the end proves the drop was
    // written and not that the ally was never stored.
    gm().saveKuma();
    open();
    tapNakamaSlot(0);
    tapEnemy(enemy);
    ASSERT_NE(popup(), nullptr);
    // The kill limit is reached here too, but a Ma that is already an ally gets the drop button
    // instead of take.
    EXPECT_FALSE(popupButton("btnTake")->isVisible());
    ASSERT_TRUE(popupButton("btnDrop")->isVisible());
    tapNode(popupButton("btnDrop"));
    EXPECT_TRUE(player().getNakamaCharaList().empty());
    EXPECT_TRUE(savedBear()->getNakamaCharaList().empty());
    EXPECT_EQ(popup(), nullptr);
}

}  // namespace
}  // namespace bb::test
