// Home drawn off screen: the tree with its coins, the badge, the reward offer, then the news list.
// The frames are kept as renders/home*.png in the build directory.
#include <gtest/gtest.h>

#include <memory>

#include "SceneHomeFixture.h"
#include "engine/services/SeededUniformSource.h"
#include "support/OffscreenFrame.h"

namespace bb {
namespace {

class HomeRender : public test::HomeScene {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.open()) << "no off-screen renderer";
        HomeScene::SetUp();
        Services::setUniform(std::make_shared<SeededUniformSource>(7));
    }
    void TearDown() override {
        frame.close();
        HomeScene::TearDown();
    }

    Image nextFrame(const char* keepAs) {
        Image out = frame.next();
        if (!out.empty()) test::OffscreenFrame::keep(out, keepAs);
        return out;
    }
    // Pixels of the coins' gold in a design rectangle.
    int goldIn(const Image& image, Rect area) const {
        int gold = 0;
        for (float y = area.origin.y; y < area.origin.y + area.size.height; y += 2) {
            for (float x = area.origin.x; x < area.origin.x + area.size.width; x += 2) {
                const Color4B c = frame.at(image, {x, y});
                gold += c.r > 200 && c.g > 150 && c.b < 90;
            }
        }
        return gold;
    }

    test::OffscreenFrame frame;
};

TEST_F(HomeRender, CoinsShowInTheCrownAndGoWithTheHarvest) {
    SC_Home::setTopicSource([] {
        return std::vector<HomeTopic>{
            {"a", "ブルノの[改行]新しいスタンプが出たクマ！", "https://example.org/a"},
            {"b", "メンテナンスのお知らせ", ""}};
    });
    clearGachaOpening();
    store->setInt(GameManager::APP_REWARD_TIME, static_cast<int>(kNow - 3600));
    ads->setAvailable("rewarded", true);
    awayFor(95);
    gm().setMoney(1234);
    SC_Home* h = enterHome();
    run(1.0f);  // the assistant has arrived, the first banner is up
    const Rect crown(Vec2(300, 800), Size(336, 136));
    const Image full = nextFrame("home.png");
    ASSERT_FALSE(full.empty());

    h->attackBear();
    run(3.0f);
    const Image bare = nextFrame("home-harvested.png");
    EXPECT_GT(goldIn(full, crown), goldIn(bare, crown) + 20) << "the coins were drawn, then collected";

    h->showInfoList();
    const Image topics = nextFrame("home-topics.png");
    // The cream panel covers the middle of the screen.
    EXPECT_GT(test::OffscreenFrame::brightness(frame.at(topics, {320, 860})), 180);
}

}  // namespace
}  // namespace bb
