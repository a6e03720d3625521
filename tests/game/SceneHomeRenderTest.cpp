// Home drawn off screen: the tree with its coins, the badge, the reward offer, then the news list.
// Set BB_KEEP_RENDERS to a directory to keep the frames as home.png and home-topics.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "SceneHomeFixture.h"
#include "engine/core/Image.h"
#include "engine/platform/SdlView.h"
#include "game/battle/SeededUniformSource.h"

namespace bb {
namespace {

class HomeRender : public test::HomeScene {
protected:
    void SetUp() override {
        view = SdlView::createOffscreen({640, 1136});
        ASSERT_TRUE(view) << "no off-screen renderer";
        Director::getInstance()->setRenderer(&view->getRenderer());
        HomeScene::SetUp();
        Services::setUniform(std::make_shared<SeededUniformSource>(7));
    }
    void TearDown() override {
        Director::destroyInstance();  // textures go while their renderer still exists
        view.reset();
        HomeScene::TearDown();
    }

    Image nextFrame(const char* keepAs) {
        Image out;
        view->getRenderer().captureNextFrame([&out](const Image& img, const Rect&) { out = img; });
        step(kFrame);
        if (const char* dir = std::getenv("BB_KEEP_RENDERS"); dir && !out.empty()) {
            out.saveToFile(std::string(dir) + "/" + keepAs);
        }
        return out;
    }
    Color4B at(const Image& frame, Vec2 design) const {
        const Rect vp = view->getRenderer().getViewport();
        const float k = vp.size.width / 640.0f;
        return frame.getPixel(int(vp.origin.x + design.x * k), int(vp.origin.y + (1136 - design.y) * k));
    }
    // Pixels of the coins' gold in a design rectangle.
    int goldIn(const Image& frame, Rect area) const {
        int gold = 0;
        for (float y = area.origin.y; y < area.origin.y + area.size.height; y += 2) {
            for (float x = area.origin.x; x < area.origin.x + area.size.width; x += 2) {
                const Color4B c = at(frame, {x, y});
                gold += c.r > 200 && c.g > 150 && c.b < 90;
            }
        }
        return gold;
    }

    std::unique_ptr<SdlView> view;
};

TEST_F(HomeRender, CoinsShowInTheCrownAndGoWithTheHarvest) {
    SC_Home::setTopicSource([] {
        return std::vector<HomeTopic>{{"a", "ブルノの[改行]新しいスタンプが出たクマ！", "https://example.org/a"},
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
    const Color4B panel = at(topics, {320, 860});
    EXPECT_GT((panel.r + panel.g + panel.b) / 3, 180);
}

}  // namespace
}  // namespace bb
