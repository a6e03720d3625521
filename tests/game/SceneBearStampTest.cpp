/*
 * Plays through the command stamps: the bar in the status window, the catalogue behind it,
 * equipping and selling. Most tests pick a stamp the bear has not equipped, set its copies with
 * own(), open the screen, tap a bar slot and then a catalogue cell. The slot tapped first matters,
 * because it decides where an equipped stamp goes. Results are checked in the window's texts and
 * buttons as well as in the player's list, the money or the saved bear.
 */
#include <gtest/gtest.h>

#include "SceneBearFixture.h"
#include "engine/base/Log.h"

namespace bb::test {
namespace {

// The loaded player brings two command stamps, so the first two of the four slots carry pictures
// and the others the empty-slot image.
TEST_F(SceneBearTest, StampBarShowsTheCommandStampsAndEmptySlots) {
    open();
    const std::vector<Sprite*> slots = stampSlots();
    ASSERT_EQ(slots.size(), 4u);
    const StampList& stamps = player().getCmdStampList();
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_EQ(fileName(slots[0]), stamps[0]->getImgId());
    EXPECT_EQ(fileName(slots[1]), stamps[1]->getImgId());
    EXPECT_EQ(fileName(slots[2]), SC_Bear::kEmptySlotImage);
    EXPECT_EQ(fileName(slots[3]), SC_Bear::kEmptySlotImage);
}

TEST_F(SceneBearTest, AFilledSlotOpensWithItsStampSelected) {
    open();
    tapStampSlot(1);
    // The tap has to switch the current window as well as the header title, so both are checked.
    EXPECT_EQ(bear()->getWindowCurrnet(), stampWindow());
    EXPECT_EQ(bear()->getSpHeader()->getTxTitle()->getString(), SC_Bear::kTitleStamp);
    EXPECT_EQ(stampText("txStampName"), player().getCmdStampList()[1]->getName());
    EXPECT_EQ(stampText("txStampNum"), "1枚所持");
    // Equipped already, and the only copy.
    EXPECT_FALSE(shown("btnSelected"));
    EXPECT_FALSE(shown("btnSaled"));
    // Back returns to the status window; a second back leaves.
    tapNode(bear()->getBtnEnemy());
    // The slide back must end before the status window is compared. The home count staying at 0
    // shows that this first back did not leave the screen.
    step(SC_Bear::kSlideTime + 0.05f);
    EXPECT_EQ(bear()->getWindowCurrnet(), bear()->getWindowKuma());
    EXPECT_EQ(homesOpened, 0);
}

// Slot 3 is tapped while two stamps are equipped. The new stamp still lands at index 2, right
// after the others, so the list has no gap.
TEST_F(SceneBearTest, AnEmptySlotSelectsTheFirstStampAndEquippingAppends) {
    const size_t pick = firstUnequipped();
    own(0, 1);
    own(pick, 1);
    open();
    tapStampSlot(3);
    EXPECT_EQ(stampText("txStampName"), catalogue()[0]->getName());

    tapCatalogue(pick);
    EXPECT_EQ(stampText("txStampName"), catalogue()[pick]->getName());
    ASSERT_TRUE(shown("btnSelected"));
    EXPECT_FALSE(shown("btnSaled"));
    tapNode(stampPart<Button>("btnSelected"));
    step(SC_Bear::kSlideTime + 0.05f);

    const std::string id = catalogue()[pick]->getStampId();
    ASSERT_EQ(player().getCmdStampList().size(), 3u);
    EXPECT_EQ(player().getCmdStampList()[2]->getStampId(), id);
    // Read back from the store, which shows that equipping also saves the bear.
    EXPECT_EQ(savedBear()->getCmdStampList().back()->getStampId(), id);
    EXPECT_EQ(bear()->getWindowCurrnet(), bear()->getWindowKuma());
    EXPECT_EQ(fileName(stampSlots()[2]), catalogue()[pick]->getImgId());
}

// Tapping the filled slot 0 makes that slot the target: the new stamp takes index 0 and the list
// stays at two entries, where an empty slot would have made it three.
TEST_F(SceneBearTest, EquippingReplacesAFilledSlot) {
    const size_t pick = firstUnequipped();
    own(pick, 2);
    open();
    tapStampSlot(0);
    tapCatalogue(pick);
    tapNode(stampPart<Button>("btnSelected"));
    ASSERT_EQ(player().getCmdStampList().size(), 2u);
    EXPECT_EQ(player().getCmdStampList()[0]->getStampId(), catalogue()[pick]->getStampId());
}

TEST_F(SceneBearTest, WhatTheStampWindowOffersFollowsTheCopiesOwned) {
    struct Case {
        int owned;
        bool equip, sell;
    };
    // One copy can be equipped but not sold; from the second copy on both are offered. The 9
    // checks that a larger stock behaves like 2.
    const Case cases[] = {{1, true, false}, {2, true, true}, {9, true, true}};
    const size_t pick = firstUnequipped();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        own(pick, c.owned);
        // Each case opens a fresh screen after the count was set, so nothing is carried over from
        // the case before.
        open();
        tapStampSlot(0);
        tapCatalogue(pick);
        EXPECT_EQ(shown("btnSelected"), c.equip);
        EXPECT_EQ(shown("btnSaled"), c.sell);
        EXPECT_EQ(stampText("txStampNum"), std::to_string(c.owned) + "枚所持");
        EXPECT_EQ(stampText("txStampDetailNum"), SC_Bear::kDetailNote);
        // White is the neutral tint, so an owned stamp is drawn in its own colours.
        EXPECT_EQ(stampPart<Sprite>("spSelectStamp")->getColor(), Color3B::white());
    }
}

TEST_F(SceneBearTest, AStampNeverOwnedIsUnknown) {
    const size_t pick = firstUnequipped();
    own(pick, 0);
    open();
    tapStampSlot(0);
    tapCatalogue(pick);
    EXPECT_EQ(stampText("txStampName"), "???");
    EXPECT_EQ(stampText("txStampDetail"), "???");
    EXPECT_EQ(stampText("txStampDetailNum"), "???");
    // The count line is left empty, not written as zero copies.
    EXPECT_EQ(stampText("txStampNum"), "");
    EXPECT_FALSE(shown("btnSelected"));
    EXPECT_FALSE(shown("btnSaled"));
    // The picture and its cell in the catalogue show the not-owned card, not the stamp.
    EXPECT_EQ(fileName(stampPart<Sprite>("spSelectStamp")), SC_Bear::kUnownedStampImage);
    ListView* list = childrenOf<ListView>(stampWindow()).at(0);
    Button* cell = childrenOf<Button>(list->getItem(pick / 4)).at(pick % 4);
    EXPECT_EQ(fileName(cell->getNormalSprite()), SC_Bear::kUnownedStampImage);
}

// Traces the stock 3, 3, 2, 1: refusing changes nothing, and each confirmed sale removes one copy
// and adds the stamp's price to the starting 10.
TEST_F(SceneBearTest, SellingAsksFirstAndStopsAtTheLastCopy) {
    const size_t pick = firstUnequipped();
    const RefStamp& stamp = *catalogue()[pick];
    own(pick, 3);
    gm().setMoney(10);
    open();
    tapStampSlot(0);
    tapCatalogue(pick);

    tapNode(stampPart<Button>("btnSaled"));
    // Gives the dialog half a second to open before its text is read or a button is touched.
    step(0.5f);
    EXPECT_EQ(lastDialogTexts(),
              (std::vector<std::string>{formatString(SC_Bear::kSellMessage, stamp.getMoney())}));
    tap(kConfirmNo);
    EXPECT_EQ(gm().isGetStamp(stamp), 3);
    EXPECT_EQ(gm().getMoney(), 10);

    tapNode(stampPart<Button>("btnSaled"));
    step(0.5f);
    tap(kConfirmOk);
    EXPECT_EQ(gm().isGetStamp(stamp), 2);
    EXPECT_EQ(gm().getMoney(), 10 + stamp.getMoney());
    EXPECT_EQ(stampText("txStampNum"), "2枚所持");
    // Two copies are left, so the window must still offer a further sale without being reopened.
    ASSERT_TRUE(shown("btnSaled"));

    tapNode(stampPart<Button>("btnSaled"));
    step(0.5f);
    tap(kConfirmOk);
    EXPECT_EQ(gm().isGetStamp(stamp), 1);
    EXPECT_EQ(gm().getMoney(), 10 + 2 * stamp.getMoney());
    // At the last copy the sell button goes while equipping stays possible.
    EXPECT_FALSE(shown("btnSaled"));
    EXPECT_TRUE(shown("btnSelected"));
}

TEST_F(SceneBearTest, ADialogLeftOpenNeverSellsTheLastCopy) {
    const size_t pick = firstUnequipped();
    const RefStamp& stamp = *catalogue()[pick];
    own(pick, 2);
    gm().setMoney(0);
    open();
    tapStampSlot(0);
    tapCatalogue(pick);
    tapNode(stampPart<Button>("btnSaled"));
    step(0.5f);
    own(pick, 1);  // spent elsewhere while the question was open
    // The question was asked with two copies in stock, but the answer arrives with one. The count
    // therefore has to be checked again on confirming; a check made when the dialog opened would
    // sell the last copy.
    tap(kConfirmOk);
    EXPECT_EQ(gm().isGetStamp(stamp), 1);
    EXPECT_EQ(gm().getMoney(), 0);
}

TEST_F(SceneBearTest, TheDetailNoteStaysClearOfEveryStampsDetail) {
    for (size_t i = 0; i < catalogue().size(); ++i) own(i, 1);
    open();
    tapStampSlot(0);
    for (size_t i = 0; i < catalogue().size(); ++i) {
        SCOPED_TRACE(catalogue()[i]->getStampId());
        tapCatalogue(i);
        const Rect detail = stampPart<Label>("txStampDetail")->getBoundingBox();
        const Rect note = stampPart<Label>("txStampDetailNum")->getBoundingBox();
        // The y axis points up, so the note lies below the detail when its top edge is under the
        // detail's bottom edge. Both boxes are in the stamp window's coordinates and can be
        // compared directly.
        EXPECT_LT(note.getMaxY(), detail.getMinY());
        EXPECT_LE(note.getMidY(), -50);
    }
}

}  // namespace
}  // namespace bb::test
