// Battle moments drawn off screen, where what covers what is the fault to catch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Director.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/battle/StampLineView.h"
#include "game/stamps/RefBuff.h"
#include "game/stamps/RefStampMadani.h"
#include "support/BattleFixture.h"
#include "support/OffscreenFrame.h"

using namespace bb;

namespace {

class BattleRender : public test::BattleFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.open()) << "no off-screen renderer";
        BattleFixture::SetUp();
    }
    void TearDown() override {
        view.close();
        BattleFixture::TearDown();
    }

    // A battle by the pond against `maId`, its entrance over, the Ma's own stamps held back and
    // both fighters with hp to spare.
    void fight(const std::string& maId) {
        clearOpening();
        startBattle({maId}, 180, "mission02", "stage01");
        ASSERT_TRUE(runUntilUnlocked());
        run(1.0f);
        quietEnemy();
        for (GO_Chara* fighter : {bear(), ma()}) {
            fighter->getRefChara()->getHp()->setMax(9999);
            fighter->getRefChara()->getHp()->setValue(9999);
        }
    }

    // The mean colour of a box of the design space.
    Color4B meanIn(const Image& frame, const Rect& box) const {
        long r = 0, g = 0, b = 0, n = 0;
        for (float y = box.getMinY(); y < box.getMaxY(); y += 4)
            for (float x = box.getMinX(); x < box.getMaxX(); x += 4) {
                const Color4B c = view.at(frame, {x, y});
                r += c.r, g += c.g, b += c.b, ++n;
            }
        if (n == 0) return {};
        return {uint8_t(r / n), uint8_t(g / n), uint8_t(b / n), 255};
    }

    test::OffscreenFrame view;
};

}  // namespace

// Ten big drops fan over the bear: drawn solid they turned the bear and its damage number into
// one red patch.
TEST_F(BattleRender, TheBloodSprayLeavesTheBearAndItsDamageNumberInSight) {
    fight("madani_diff-6");
    auto blood = makeStamp<RefStampMadaniBlood>();
    ma()->stopActionByTag(GO_Chara::kIdleTag);
    blood->setPlaying(true);
    blood->playCmdStamp(battle(), ma());
    run(2.3f);  // the pellets are over the bear, the first numbers up
    // A hit makes the bear blink: look at a frame that draws it.
    Image frame;
    for (int i = 0; i < 30 && (frame.empty() || !bear()->isVisible()); ++i) frame = view.next();
    ASSERT_TRUE(bear()->isVisible());
    ASSERT_FALSE(frame.empty());
    test::OffscreenFrame::keep(frame, "battle-blood.png");
    // The bear's body: brown fur still shows green and blue under the spray, not pure red.
    const Color4B body = meanIn(frame, Rect(60, 230, 90, 120));
    EXPECT_GT(body.g, 50) << int(body.r) << "," << int(body.g) << "," << int(body.b);
    EXPECT_LT(body.r - body.g, 140) << int(body.r) << "," << int(body.g) << "," << int(body.b);
}

// The seal's mark drops onto the bear as its announcement settles in the line view: no part of
// the mark's red sign shows inside the bubble.
TEST_F(BattleRender, TheSealsMarkLeavesItsAnnouncementClear) {
    fight("madalizard");
    auto seal = RefBuff::create();
    seal->setup(1.0f, 50, BUFF_SEAL);
    battle()->addBuff(bear(), nullptr, seal.get());
    run(0.6f);
    const Image frame = view.next();
    ASSERT_FALSE(frame.empty());
    test::OffscreenFrame::keep(frame, "battle-seal.png");
    const Node* bubble = battle()->getStampLineView()->getSpStampBase()->getChildren().back().get();
    const Size size = bubble->getContentSize();
    const Vec2 a = bubble->convertToWorldSpace({0, 0}),
               b = bubble->convertToWorldSpace({size.width, size.height});
    int red = 0;
    for (float y = std::min(a.y, b.y); y < std::max(a.y, b.y); y += 2)
        for (float x = std::min(a.x, b.x); x < std::max(a.x, b.x); x += 2) {
            const Color4B c = view.at(frame, {x, y});
            if (c.r > 180 && c.g < 110 && c.b < 110) ++red;
        }
    EXPECT_EQ(red, 0);
}
