#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "SceneFlowFixture.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "game/data/StampFactory.h"
#include "game/scenes/SC_Gacha.h"
#include "game/scenes/SC_GachaGirl.h"

namespace bb::test {
namespace {

// Hands out the queued values, then zeros.
class QueuedUniform : public UniformSource {
public:
    uint32_t next() override {
        if (values.empty()) return 0;
        const uint32_t v = values.front();
        values.pop_front();
        return v;
    }
    std::deque<uint32_t> values;
};

// Long enough for the whole reveal, buttons included.
constexpr float kRevealTime = 6.0f;

class SceneGachaTest : public SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        Services::setUniform(uniform);
        SC_Gacha::registerScene();
        SC_GachaGirl::registerScene();
        standIn({"SC_Home", "SC_Bear"});
    }

    RefPtr<RefStamp> stamp(const std::string& id) {
        for (const auto& s : gm().getStampList()) {
            if (s->getStampId() == id) return s;
        }
        ADD_FAILURE() << "no stamp " << id;
        return {};
    }
    void setCount(const std::string& id, int count) {
        const auto s = stamp(id);
        gm().clearStampNum(*s);
        gm().addStampNum(*s, count);
    }
    void fillRank(int rank, int count) {
        for (const auto& s : gm().getStampList()) {
            if (s->getRank() == rank) setCount(s->getStampId(), count);
        }
    }
    void setMoney(int money) { gm().addMoney(money - gm().getMoney()); }

    SC_GachaGirl* openShop() {
        show(SC_GachaGirl::createScene());
        return layer<SC_GachaGirl>();
    }
    // The paid way in, as the shop and retry open a draw.
    SC_Gacha* openDraw(StampGacha kind) {
        show(SC_GachaGirl::createScene());
        gm().goGachaScene(nullptr, StampFactory::getInstance()->createGacha(kind).get());
        run(kFrame);
        return layer<SC_Gacha>();
    }
    static std::string balloonText(const SC_GachaGirl* shop) {
        const Node* msg = shop->getLayer(SC_GachaGirl::kLayerMsg);
        if (msg->getChildrenCount() != 1) return "<" + std::to_string(msg->getChildrenCount()) + " balloons>";
        const auto& inBalloon = msg->getChildren()[0]->getChildren();
        for (const auto& child : inBalloon) {
            if (auto* label = dynamic_cast<const Label*>(child.get())) return label->getString();
        }
        return "<no text>";
    }
    static bool confirmOpen(const SC_GachaGirl* shop) {
        return shop->getLayer(SC_GachaGirl::kLayerConfirm)->getChildrenCount() > 0;
    }
    // The OK button of the open confirmation (the second button of the modal node).
    static Button* confirmButton(const SC_GachaGirl* shop, int index) {
        const Node* modal = shop->getLayer(SC_GachaGirl::kLayerConfirm)->getChildren().at(0).get();
        return dynamic_cast<Button*>(modal->getChildren().at(index).get());
    }

    std::shared_ptr<QueuedUniform> uniform = std::make_shared<QueuedUniform>();
};

// The normal gacha's tickets: five for each of the five normal stamps, then three for each of
// the six rank-20 stamps, in catalogue order; 43 in all.
struct DrawCase {
    uint32_t random;
    const char* stampId;
    int ownedBefore;
    int shownCount;
};
const DrawCase kNormalDraws[] = {
    {0, kStampKumaKee, 1, 2},                    // the first ticket; the new bear owns one already
    {14, kStampKumaPunch, 0, 1},                 // the last of punch's five
    {24, kStampKumaHiraniHirani, 0, 1},          // the last normal ticket
    {25, kStampKumaMagokoro, 0, 1},              // the first rank-20 ticket
    {43 + 5, kStampKumaSha, 4, 5},               // wraps round the list
    {43 * 1000 + 26, kStampKumaMagokoro, 9, 9},  // a stamp at nine stays drawable and stays at nine
};

TEST_F(SceneGachaTest, NormalDrawLandsOnTheTicketAndShowsTheNewCount) {
    for (const DrawCase& c : kNormalDraws) {
        SCOPED_TRACE(c.random);
        setMoney(300);
        setCount(c.stampId, c.ownedBefore);
        uniform->values = {c.random};
        SC_Gacha* draw = openDraw(GACHA_NORMAL);
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->getStampGachaList().size(), 43u);
        ASSERT_NE(draw->getDrawnStamp(), nullptr);
        EXPECT_EQ(draw->getDrawnStamp()->getStampId(), c.stampId);
        // Saved before the reveal has run.
        EXPECT_EQ(gm().isGetStamp(*stamp(c.stampId)), c.shownCount);
        EXPECT_EQ(gm().getMoney(), 0);

        run(kRevealTime);
        EXPECT_EQ(draw->getTxNum()->getString(), std::to_string(c.shownCount) + "枚目！");
        EXPECT_EQ(draw->getTxName()->getString(), stamp(c.stampId)->getName());
        EXPECT_EQ(draw->getTxRank()->getString(),
                  StampFactory::getInstance()->getRankString(stamp(c.stampId).get()));
        EXPECT_FLOAT_EQ(draw->getBtnBack()->getScale(), 1.0f);
        // Money is exactly spent: no retry offered.
        EXPECT_FLOAT_EQ(draw->getBtnRetry()->getScale(), 0.0f);
    }
}

// The reveal's frames only draw: its pictures are decoded while the girl walks.
TEST_F(SceneGachaTest, NoPictureIsDecodedOnceTheGirlHasCrossed) {
    setMoney(300);
    uniform->values = {14};  // punch, whose picture nothing before the reveal shows
    SC_Gacha* draw = openDraw(GACHA_NORMAL);
    ASSERT_NE(draw, nullptr);
    const std::vector<std::string>& decoded = Director::getInstance()->getTextureCache()->getDecodedFiles();
    run(1.2f);  // the girl's walk
    const size_t walked = decoded.size();
    run(kRevealTime);
    ASSERT_FLOAT_EQ(draw->getBtnBack()->getScale(), 1.0f);  // the reveal is over
    std::string late;
    for (size_t i = walked; i < decoded.size(); ++i) late += decoded[i] + " ";
    EXPECT_EQ(late, "");
}

TEST_F(SceneGachaTest, TicketsFollowTheRankWeights) {
    fillRank(STAMP_RANK_MAJI_RARE, 9);
    setMoney(700);
    SC_Gacha* draw = openDraw(GACHA_MAMA);
    ASSERT_NE(draw, nullptr);
    int byRank[60] = {};
    for (const auto& s : draw->getStampGachaList()) ++byRank[s->getRank()];
    // Six rank-20 stamps at three tickets each; the five rank-30 stamps at two, even at nine copies.
    EXPECT_EQ(byRank[STAMP_RANK_NORMAL], 0);
    EXPECT_EQ(byRank[STAMP_RANK_MAMA_RARE], 18);
    EXPECT_EQ(byRank[STAMP_RANK_MAJI_RARE], 10);
}

TEST_F(SceneGachaTest, ShopRefusesAGachaWhoseStampsAreAllAtNine) {
    fillRank(STAMP_RANK_NORMAL, 9);
    fillRank(STAMP_RANK_MAMA_RARE, 9);
    setMoney(5000);
    SC_GachaGirl* shop = openShop();
    EXPECT_TRUE(SC_GachaGirl::checkGachaRankMax(STAMP_RANK_MARVELOUS));  // no stamps of that rank

    tapNode(shop->getBtnGachaA());
    EXPECT_EQ(balloonText(shop), SC_GachaGirl::kStampMaxMsg);
    EXPECT_FALSE(confirmOpen(shop));
    EXPECT_EQ(gm().getMoney(), 5000);

    // The rank-30 stamps are still below nine, so the other gacha is offered.
    tapNode(shop->getBtnGachaB());
    EXPECT_TRUE(confirmOpen(shop));
    EXPECT_FALSE(shop->getLayer(SC_GachaGirl::kLayerButton)->isVisible());
    EXPECT_EQ(balloonText(shop),
              "まあまあガチャは以下が手に入るわ。\n\n・まあまあレア\n・マジレア\n\nさあ引いてみましょう！\n");

    // One stamp of the normal rank below nine opens the normal gacha again.
    setCount(kStampKumaGuard, 8);
    EXPECT_FALSE(SC_GachaGirl::checkGachaStampMax(*StampFactory::getInstance()->createGacha(GACHA_NORMAL)));
}

TEST_F(SceneGachaTest, ShopRefusesWhenMoneyIsShortAndChargesExactlyThePrice) {
    setMoney(299);
    SC_GachaGirl* shop = openShop();
    const float girlY = shop->getGirl()->getPosition().y;
    tapNode(shop->getBtnGachaA());
    EXPECT_EQ(balloonText(shop), SC_GachaGirl::kNoMoneyMsg);
    EXPECT_FALSE(confirmOpen(shop));
    run(0.1f);
    EXPECT_GT(shop->getGirl()->getPosition().y, girlY);  // she jumps
    run(0.2f);
    EXPECT_FLOAT_EQ(shop->getGirl()->getPosition().y, girlY);
    EXPECT_EQ(gm().getMoney(), 299);

    setMoney(300);
    tapNode(shop->getBtnGachaA());
    ASSERT_TRUE(confirmOpen(shop));
    EXPECT_EQ(balloonText(shop),
              "ノーマルガチャは以下が手に入るわ。\n\n・ノーマル\n・まあまあレア\n\nさあ引いてみましょう！\n");
    tapNode(confirmButton(shop, 1));
    run(kFrame);
    EXPECT_EQ(showing(), "SC_Gacha");
    EXPECT_EQ(gm().getMoney(), 0);
}

TEST_F(SceneGachaTest, ConfirmationNoAndEscapePutTheButtonsBack) {
    const std::pair<const char*, std::function<void(SC_GachaGirl*)>> answers[] = {
        {"no", [](SC_GachaGirl* shop) { tapNode(confirmButton(shop, 0)); }},
        {"Escape", [](SC_GachaGirl*) { pressKey("Escape"); }},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        setMoney(1000);
        SC_GachaGirl* shop = openShop();
        tapNode(shop->getBtnGachaB());
        ASSERT_TRUE(confirmOpen(shop));
        answer(shop);
        run(kFrame);
        EXPECT_EQ(showing(), "SC_GachaGirl");
        EXPECT_FALSE(confirmOpen(shop));
        EXPECT_TRUE(shop->getLayer(SC_GachaGirl::kLayerButton)->isVisible());
        EXPECT_EQ(balloonText(shop), SC_GachaGirl::kThinkMsg);
        EXPECT_EQ(gm().getMoney(), 1000);
    }
}

TEST_F(SceneGachaTest, ThirdShopButtonNeverOpensAConfirmation) {
    setMoney(5000);
    SC_GachaGirl* shop = openShop();
    EXPECT_FALSE(shop->getBtnGachaC()->isEnabled());
    tapNode(shop->getBtnGachaC());
    EXPECT_FALSE(confirmOpen(shop));
    EXPECT_EQ(balloonText(shop), SC_GachaGirl::kWelcomeMsg);
    EXPECT_EQ(gm().getMoney(), 5000);
}

TEST_F(SceneGachaTest, RetryChargesAgainAndDrawsAgain) {
    setMoney(1000);
    setCount(kStampKumaKee, 0);
    uniform->values = {0, 1};  // kee twice
    SC_Gacha* first = openDraw(GACHA_NORMAL);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(gm().getMoney(), 700);
    // Nothing to tap before the reveal ends.
    tapNode(first->getBtnRetry());
    EXPECT_EQ(layer<SC_Gacha>(), first);

    run(kRevealTime);
    ASSERT_FLOAT_EQ(first->getBtnRetry()->getScale(), 1.0f);
    tapNode(first->getBtnRetry());
    run(kFrame);
    SC_Gacha* second = layer<SC_Gacha>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(gm().getMoney(), 400);
    EXPECT_EQ(gm().isGetStamp(*stamp(kStampKumaKee)), 2);
}

TEST_F(SceneGachaTest, RetryWithoutMoneyDrawsNothing) {
    setMoney(300);
    SC_Gacha* draw = openDraw(GACHA_NORMAL);
    ASSERT_NE(draw, nullptr);
    run(kRevealTime);
    draw->retry();
    run(kFrame);
    EXPECT_EQ(layer<SC_Gacha>(), draw);
    EXPECT_EQ(gm().getMoney(), 0);
}

struct BackCase {
    bool bearHelpShown;
    const char* destination;
};
const BackCase kBackCases[] = {{false, "SC_Bear"}, {true, "SC_Home"}};

TEST_F(SceneGachaTest, BackLeadsANewPlayerToTheBear) {
    for (const BackCase& c : kBackCases) {
        SCOPED_TRACE(c.destination);
        if (c.bearHelpShown) gm().saveShowedBearHelp();
        setMoney(300);
        SC_Gacha* draw = openDraw(GACHA_NORMAL);
        ASSERT_NE(draw, nullptr);
        run(kRevealTime);
        tapNode(draw->getBtnBack());
        run(kFrame);
        EXPECT_EQ(showing(), c.destination);
    }
}

TEST_F(SceneGachaTest, FreeDrawOpensWithoutCharge) {
    setMoney(50);
    show(SC_Gacha::createScene(StampFactory::getInstance()->createGacha(GACHA_NORMAL).get()));
    ASSERT_NE(layer<SC_Gacha>(), nullptr);
    EXPECT_NE(layer<SC_Gacha>()->getDrawnStamp(), nullptr);
    EXPECT_EQ(gm().getMoney(), 50);
}

}  // namespace
}  // namespace bb::test
