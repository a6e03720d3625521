// The gacha shop and a finished draw drawn off screen, kept as renders/gacha_*.png in the build
// directory to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SceneFlowFixture.h"
#include "engine/services/SeededUniformSource.h"
#include "game/data/StampFactory.h"
#include "game/scenes/SC_Gacha.h"
#include "game/scenes/SC_GachaGirl.h"
#include "support/OffscreenFrame.h"

namespace bb::test {
namespace {

class GachaRender : public SceneFlowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.open()) << "no off-screen renderer";
        SceneFlowTest::SetUp();
        Services::setUniform(std::make_shared<SeededUniformSource>(7));
    }
    void TearDown() override {
        frame.close();
        SceneFlowTest::TearDown();
    }
    Image keepFrame(const char* name) {
        Image out = frame.next();
        if (!out.empty()) OffscreenFrame::keep(out, name);
        return out;
    }

    OffscreenFrame frame;
};

TEST_F(GachaRender, ShopShowsTheBalloonAndTheRevealShowsTheStamp) {
    gm().setMoney(1000);
    show(SC_GachaGirl::createScene());
    run(0.5f);
    const Image shop = keepFrame("gacha_shop.png");
    ASSERT_FALSE(shop.empty());

    show(SC_Gacha::createScene(StampFactory::getInstance()->createGacha(GACHA_NORMAL).get()));
    const Image before = keepFrame("gacha_draw_start.png");
    run(6.0f);
    const Image after = keepFrame("gacha_draw.png");
    ASSERT_FALSE(after.empty());
    // Where the drawn stamp settles, the picture differs from the capsule's start.
    int changed = 0;
    for (float y = 568; y < 668; y += 4) {
        for (float x = 270; x < 370; x += 4) {
            const Color4B a = frame.at(before, {x, y}), b = frame.at(after, {x, y});
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    }
    EXPECT_GT(changed, 100);
    // Around the stamp the draw ends in its rank's rays, not on flat black.
    int lit = 0;
    for (float a = 0; a < 6.28f; a += 0.2f) {
        const Color4B c = frame.at(after, Vec2{320, 618} + Vec2{std::cos(a), std::sin(a)} * 300);
        lit += c.r + c.g + c.b > 90;
    }
    EXPECT_GT(lit, 5);
}

}  // namespace
}  // namespace bb::test
