// The screens beside the title: the present code entry and the store links.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SceneFlowFixture.h"
#include "engine/core/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MessageBox.h"
#include "game/data/StampFactory.h"
#include "game/scenes/SC_Present.h"
#include "game/scenes/SC_Store.h"
#include "support/Toast.h"

namespace bb {
namespace {

// The order matters: presentCounts() reports in it, and the pictures are expected from left to
// right in it.
const char* const kPresentStamps[] = {kStampKumaSha, kStampKumaCoffee, kStampKumaHiraniHirani};

// Opens the code entry screen with a known code before each test. The tests type through enter()
// and then read back the last message, the stamps owned and the pictures on the screen.
class Present : public test::SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        // The record of message boxes is static and outlives a test, so it is emptied both before
        // and after each one.
        MessageBox::clearRecorded();
        settings->presentCode = "4649";
        standIn({"SC_Home"});
        show(SC_Present::createScene(""));
        present = layer<SC_Present>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use present
        // without checking it.
        ASSERT_TRUE(present);
    }
    void TearDown() override {
        MessageBox::clearRecorded();
        SceneFlowTest::TearDown();
    }

    // Types into the box as a player would, then presses OK.
    void enter(const std::string& code) {
        // The tap gives the box the focus that dispatchText needs, and clearing it drops what an
        // earlier attempt left behind. Without that, a second 4649 would be typed after the first.
        tapNode(present->getInput());
        present->getInput()->setText("");
        test::dispatcher()->dispatchText(code);
        tapNode(present->getOkButton());
    }
    // isGetStamp gives the number held rather than a yes or no, which is why a full stack can be
    // compared with 9.
    int owned(const char* stampId) {
        return gm().isGetStamp(*StampFactory::getInstance()->createStamp(stampId));
    }
    std::vector<int> presentCounts() {
        std::vector<int> counts;
        for (const char* id : kPresentStamps) counts.push_back(owned(id));
        return counts;
    }
    // The stamp's picture on the screen, or null.
    Node* pictureOf(const char* stampId) const {
        // The slash in front of the file name below keeps a longer name with the same ending from
        // matching. Children that are not sprites, or have no texture, are passed over.
        const std::string image = StampFactory::getInstance()->createStamp(stampId)->getImgId();
        for (const auto& child : present->getChildren()) {
            const auto* sprite = dynamic_cast<const Sprite*>(child.get());
            const Texture* texture = sprite ? sprite->getTexture() : nullptr;
            if (texture && texture->getSourcePath().ends_with("/" + image)) return child.get();
        }
        return nullptr;
    }
    MessageBox::Shown lastMessage() const {
        const auto& shown = MessageBox::getRecorded();
        // With nothing recorded, an empty message comes back, so a comparison fails instead of
        // reading past an empty list.
        return shown.empty() ? MessageBox::Shown{} : shown.back();
    }

    // Borrowed from the running scene, so it is good only until that scene is left.
    SC_Present* present = nullptr;
};

const MessageBox::Shown kGranted{SC_Present::kGrantedTitle, SC_Present::kGrantedText};
const MessageBox::Shown kRefused{SC_Present::kRefusedTitle, SC_Present::kRefusedText};

TEST_F(Present, APromptAboveTheBoxSaysWhatToType) {
    const Label* prompt = nullptr;
    for (const auto& child : present->getChildren())
        if (auto* label = dynamic_cast<const Label*>(child.get());
            label && label->getString() == SC_Present::kPrompt)
            prompt = label;
    ASSERT_NE(prompt, nullptr);
    // y grows upwards, so the prompt's lower edge has to lie above the box's upper edge.
    EXPECT_GT(prompt->getBoundingBox().getMinY(), present->getInput()->getBoundingBox().getMaxY());
}

TEST_F(Present, TheRightCodeGrantsTheThreeStampsOnceOnThisInstallation) {
    // The attempts build on each other and must stay in this order. The fifth types the right code
    // again and is refused because the fourth redeemed it, with the counts staying at 1.
    const struct {
        const char* typed;
        MessageBox::Shown message;
        std::vector<int> counts;  // sha, coffee, hiranihirani
    } kAttempts[] = {
        {"", kRefused, {0, 0, 0}},     {"4648", kRefused, {0, 0, 0}}, {"46490", kRefused, {0, 0, 0}},
        {"4649", kGranted, {1, 1, 1}}, {"4649", kRefused, {1, 1, 1}},  // redeemed already
    };
    for (const auto& a : kAttempts) {
        SCOPED_TRACE(std::string("typed \"") + a.typed + "\"");
        enter(a.typed);
        EXPECT_EQ(present->getInput()->getText(), a.typed) << "numeric box";
        EXPECT_EQ(lastMessage(), a.message);
        EXPECT_EQ(presentCounts(), a.counts);
    }
    // The mark is kept under a key that includes the code. The default of false makes a missing
    // key fail the check.
    EXPECT_TRUE(store->getBool("passcode_4649", false));
}

TEST_F(Present, WithoutACodeInTheSettingsNothingIsEverGranted) {
    // Changed after the screen was built, so this also needs the code to be read when OK is
    // pressed.
    settings->presentCode = "";
    for (const char* typed : {"", "0", "4649"}) {
        enter(typed);
        EXPECT_EQ(lastMessage(), kRefused) << typed;
    }
    EXPECT_EQ(presentCounts(), (std::vector<int>{0, 0, 0}));
}

TEST_F(Present, EachPresentPopsInAfterItsDelayAndAFullStackStaysAtNine) {
    const auto coffee = StampFactory::getInstance()->createStamp(kStampKumaCoffee);
    // The coffee stack is full beforehand, so the grant has no room to add to it.
    gm().addStampNum(*coffee, 9);
    enter("4649");
    EXPECT_EQ(owned(kStampKumaCoffee), 9);
    std::vector<Node*> pictures;
    for (const char* id : kPresentStamps) pictures.push_back(pictureOf(id));
    // All three must be found before the pointers are used below.
    ASSERT_EQ(std::count(pictures.begin(), pictures.end(), nullptr), 0);
    const Vec2 kPositions[] = {{100, 500}, {320, 500}, {540, 500}};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(pictures[i]->getPosition(), kPositions[i]);

    run(0.35f);  // the first has begun to grow, the last still waits
    EXPECT_GT(pictures[0]->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(pictures[2]->getScale(), 0.0f);
    run(1.0f);
    for (Node* p : pictures) EXPECT_FLOAT_EQ(p->getScale(), 1.0f);
    // Three sounds, one for each present, even though the coffee count did not grow.
    EXPECT_EQ(audio->effectFiles(), std::vector<std::string>(3, SC_Present::kStampSound));
}

TEST_F(Present, BackAndEscapeLeaveForHomeButNotWhileTyping) {
    tapNode(present->getInput());
    ASSERT_TRUE(present->getInput()->isEditing());
    pressKey("Escape");
    run(kFrame);
    EXPECT_EQ(showing(), "SC_Present") << "Escape first ends the typing";
    EXPECT_FALSE(present->getInput()->isEditing());

    pressKey("Escape");
    run(kFrame);
    EXPECT_EQ(showing(), "SC_Home");

    show(SC_Present::createScene(""));
    // Looked up anew, because present still points at the first screen, which has been left.
    tapNode(layer<SC_Present>()->getBackButton());
    run(kFrame);
    EXPECT_EQ(showing(), "SC_Home");
}

class Store : public test::SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        // Each link has its own address, so a card that opens another card's page is caught.
        settings->links.blog = "https://blog.example/";
        settings->links.stickers = "https://stickers.example/bruno";
        settings->links.goods = "https://goods.example/";
        standIn({"SC_Home"});
        show(SC_Store::createScene(""));
        storeScene = layer<SC_Store>();
        ASSERT_TRUE(storeScene);
    }
    // Scrolls the card into view and taps it.
    void tapCard(size_t index) {
        ListView* list = storeScene->getList();
        list->jumpToItem(index);
        // The frame lets the list settle after the jump, before the card's place on the screen is
        // worked out.
        run(kFrame);
        Node* card = list->getItem(index);
        const Size size = card->getContentSize();
        // 20 below the card's top edge falls in the white strip, which is 50 high, so the tap
        // lands on the card but not on its picture.
        test::tap(card->convertToWorldSpace({size.width * 0.5f, size.height - 20}));
        run(kFrame);
    }

    SC_Store* storeScene = nullptr;
};

TEST_F(Store, EachCardOpensItsPageAndTheComingSoonCardSaysSo) {
    const struct {
        size_t card;
        const char* image;
        std::vector<std::string> opened;
        bool toast;
    } kCards[] = {
        {0, "store_pre.png", {"https://blog.example/"}, false},
        {1, "store_stamp.png", {"https://stickers.example/bruno"}, false},
        {2, "store_goods.png", {"https://goods.example/"}, false},
        {3, "store_wait.png", {}, true},
        {4, "banner_blog.jpg", {"https://blog.example/"}, false},
    };
    // The count is checked first because the loop fetches each card by its index.
    ASSERT_EQ(storeScene->getList()->getItems().size(), std::size(kCards));
    for (const auto& c : kCards) {
        SCOPED_TRACE(c.image);
        // A fresh recorder for each card, so openedUrls() holds that card's address alone. Cards 0
        // and 4 open the same page and could not be told apart in a shared list.
        host = std::make_shared<test::RecordingHostBridge>();
        Services::setHost(host);
        // A toast left from the waiting card would otherwise still be found when card 4 is
        // checked.
        storeScene->removeChildByName(Utils::kToastName);
        tapCard(c.card);
        EXPECT_EQ(host->openedUrls(), c.opened);
        EXPECT_EQ(test::toastOn(storeScene) != "", c.toast);
        // The card is white and 50 taller than its picture, which sits on its bottom-left corner.
        Node* card = storeScene->getList()->getItem(c.card);
        const auto* picture = dynamic_cast<const Sprite*>(card->getChildren().at(0).get());
        ASSERT_TRUE(picture);
        EXPECT_EQ(card->getContentSize(),
                  Size(picture->getContentSize().width, picture->getContentSize().height + 50));
        EXPECT_EQ(picture->getPosition(), Vec2(0, 0));
        EXPECT_EQ(picture->getAnchorPoint(), Vec2(0, 0));
    }
}

TEST_F(Store, ACardWithoutAnAddressOpensNothing) {
    // The screen already exists at this point, so the link has to be read at the tap and not when
    // the cards are built.
    settings->links.goods = "";
    tapCard(2);
    EXPECT_TRUE(host->openedUrls().empty());
    EXPECT_EQ(test::toastOn(storeScene), Utils::kNoLinkToast);
}

TEST_F(Store, BackAndEscapeGoHome) {
    pressKey("Escape");
    run(kFrame);
    EXPECT_EQ(showing(), "SC_Home");
    show(SC_Store::createScene(""));
    tapNode(layer<SC_Store>()->getBackButton());
    run(kFrame);
    EXPECT_EQ(showing(), "SC_Home");
}

}  // namespace
}  // namespace bb
