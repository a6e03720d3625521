#include <gtest/gtest.h>

#include <algorithm>

#include "SceneHomeFixture.h"
#include "support/LogCapture.h"
#include "support/Toast.h"

namespace bb {
namespace {

using test::HomeScene;
using test::tap;

// Counts exact matches in a log that keeps growing, so the result is meaningful as a difference
// between two moments.
size_t countCalls(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

TEST_F(HomeScene, BuildsTheNamedLayerWithTheParkTreeBearHeaderAndMusic) {
    SC_Home* h = enterHome();
    EXPECT_TRUE(gm().doRunningHome());
    EXPECT_EQ(h->getLocalZOrder(), 0);
    EXPECT_EQ(h->getLayerManager()->getLocalZOrder(), 10);
    EXPECT_EQ(h->getLayerManager()->getContentSize(), Size(1000000, 2000));
    EXPECT_EQ(h->getSpBase()->getLocalZOrder(), 100);
    // The base sits at half its own size, 640 / 2 and 1136 / 2, which is the middle of the design
    // area.
    EXPECT_EQ(h->getSpBase()->getPosition(), Vec2(320, 568));
    EXPECT_EQ(h->getSpBase()->getContentSize(), Size(640, 1136));
    EXPECT_TRUE(showsPicture(h->getSpTree(), "home_tree_eda.png"));
    EXPECT_EQ(h->getSpTree()->getPosition(), Vec2(550, 800));
    EXPECT_TRUE(showsPicture(h->getSpKuma(), "chara_kuma.png"));
    EXPECT_EQ(h->getSpKuma()->getPosition(), Vec2(200, 400));
    EXPECT_FLOAT_EQ(h->getSpKuma()->getScale(), 0.7f);
    EXPECT_EQ(h->getSpHeader()->getTxTitle()->getString(), "新宿御苑");
    EXPECT_EQ(h->getSpHeader()->getParent(), h->getSpBase());
    EXPECT_EQ(audio->music(), "game_sonorail_5_village10.mp3");
    EXPECT_TRUE(audio->isMusicLooping());
    EXPECT_EQ(ads->getListener(), static_cast<AdListener*>(h));
    // The whole list is compared, so an extra ad call while home is being built, or the same two
    // in another order, fails here.
    EXPECT_EQ(ads->calls(), (std::vector<std::string>{"cache rewarded", "cache next_level"}));
    EXPECT_EQ(h->getKumaList(), (std::vector<std::string>{"stamp_kuma_kee.png", "02.png", "chara_kuma.png"}))
        << "the new bear owns its two command stamps";
}

TEST_F(HomeScene, MenuAndBearButtonsHideTheHomeAdAndStopListeningBeforeLeaving) {
    const struct {
        Vec2 button;
        const char* scene;
    } kCases[] = {{kMenuButton, "SC_Menu"}, {kKumaButton, "SC_Bear"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.scene);
        opened.clear();
        enterHome();
        // Taken after enterHome, so the difference covers the tap alone and not what building home
        // or the previous round logged.
        const size_t hides = countCalls(ads->calls(), "hide home");
        tap(c.button);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].name, c.scene);
        EXPECT_FALSE(opened[0].homeListening);
        EXPECT_EQ(countCalls(ads->calls(), "hide home"), hides + 1);
        // The tap has built the new scene, but the director switches on its next step; a zero step
        // does that without letting time pass.
        step(0);
        EXPECT_EQ(runningLayerName(), c.scene);
    }
}

TEST_F(HomeScene, GachaButtonPlaysTheIntroductionStoryUntilItIsSeenThenOpensTheShop) {
    enterHome();
    Node* gacha = nullptr;
    for (Button* b : baseChildren<Button>()) {
        // The buttons are told apart by position, as the fixture's screen points are also their
        // positions in home's base.
        if (b->getPosition() == kGachaButton) gacha = b;
    }
    ASSERT_NE(gacha, nullptr);
    EXPECT_EQ(gacha->getNumberOfRunningActions(), 1u) << "it blinks until the introduction was seen";

    tap(kGachaButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "SC_Story");
    EXPECT_FALSE(opened[0].homeListening);
    ASSERT_NE(gm().getMission(), nullptr);
    ASSERT_NE(gm().getStage(), nullptr);
    EXPECT_EQ(gm().getMission()->getId(), "mission_gacha_opening");
    EXPECT_EQ(gm().getStage()->getId(), "01");
    EXPECT_EQ(gm().getStage()->getStoryOp(), "gacha_first");
    EXPECT_EQ(gm().getMissionState(), MissionStatus::StoryOnly);

    // What the story player does after that story: the introduction then counts as seen.
    gm().setStageClear(*gm().getMission(), *gm().getStage(), true);
    EXPECT_TRUE(gm().isGachaOpening());

    // Drops the story's entry, so that the size of 1 below counts the second visit's tap alone.
    opened.clear();
    enterHome();
    for (Button* b : baseChildren<Button>()) {
        if (b->getPosition() == kGachaButton) {
            EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
        }
    }
    tap(kGachaButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "SC_GachaGirl");
    EXPECT_FALSE(opened[0].homeListening);
}

TEST_F(HomeScene, HeaderMoneyAndTheStoreBannerLeaveAndNoAdEventReachesHomeAfterwards) {
    const struct {
        const char* what;
        uint32_t banner;  // the first banner's draw
        Vec2 point;
        const char* scene;
    } kCases[] = {{"header money", 0, kHeaderMoney, "SC_Present"}, {"store banner", 1, kBanner, "SC_Store"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        // 0 draws the blog banner and 1 the store banner. The first case taps the header, so its
        // draw merely keeps the queue defined.
        uniform->queue = {c.banner};
        enterHome();
        tap(c.point);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].name, c.scene);
        step(0);
        EXPECT_EQ(runningLayerName(), c.scene);
        EXPECT_EQ(ads->getListener(), nullptr);
    }
}

TEST_F(HomeScene, BlogBannerOpensTheBlogAddressAndStaysHome) {
    uniform->queue = {0};
    SC_Home* h = enterHome();
    ASSERT_NE(h->getBtnBanner(), nullptr);
    EXPECT_EQ(h->getBtnBanner()->getName(), "banner_blog.jpg");
    tap(kBanner);
    EXPECT_EQ(host->openedUrls(), std::vector<std::string>{kBlog});
    // A scene change asked for by the tap would take effect in this step, so finding the same
    // layer afterwards shows that none was.
    step(0);
    EXPECT_EQ(home(), h);

    // Without an address the banner opens nothing, and says so.
    EXPECT_EQ(test::toastOn(h), "");
    test::LogCapture log;
    // The banner already on screen is tapped again, which shows that the address is looked up at
    // the tap and not when the banner is built.
    settings->links.blog.clear();
    tap(kBanner);
    EXPECT_EQ(host->openedUrls().size(), 1u);
    EXPECT_EQ(log.count("no blog address"), 1u);
    EXPECT_EQ(test::toastOn(h), Utils::kNoLinkToast);
}

TEST_F(HomeScene, ABannerGoesUpOnTheFirstFrameAndAnotherEveryTenSeconds) {
    // The queued 1 gives the first banner; once the queue is empty the fallback 0 gives the blog
    // banner, so the two can be told apart by name.
    uniform->queue = {1};
    uniform->fallback = 0;
    SC_Home* h = enterHome();
    // Holding a reference keeps the old button valid after home takes it down, so its parent can
    // still be read and its address cannot be reused by the new one.
    RefPtr<Button> first(h->getBtnBanner());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getName(), "banner_onegai.jpg");
    EXPECT_EQ(first->getPosition(), kBanner);
    EXPECT_EQ(first->getParent(), h->getSpBase());

    // 9.9 s and then 0.2 s put the check on both sides of the ten-second change, with room for
    // rounding in the summed frame times.
    run(9.9f);
    EXPECT_EQ(h->getBtnBanner(), first.get());
    run(0.2f);
    ASSERT_NE(h->getBtnBanner(), first.get());
    EXPECT_EQ(h->getBtnBanner()->getName(), "banner_blog.jpg");
    EXPECT_EQ(first->getParent(), nullptr) << "the old banner was taken down";
    size_t banners = 0;
    for (Button* b : baseChildren<Button>()) banners += b->getPosition() == kBanner;
    EXPECT_EQ(banners, 1u);
}

TEST_F(HomeScene, WithNothingRegisteredTheButtonsLeaveHomeShowingAndListening) {
    test::LogCapture log;
    SC_Home* h = enterHome();
    // Cleared after home is built, so the taps find no destination. Home has to notice this before
    // it gives up its listener, or it would stay on screen deaf to ad events.
    SceneRegistry::clear();
    for (Vec2 button : {kMenuButton, kKumaButton, kGachaButton, kHeaderMoney}) tap(button);
    step(0);
    EXPECT_EQ(home(), h);
    EXPECT_EQ(ads->getListener(), static_cast<AdListener*>(h));
    EXPECT_EQ(log.count("no scene SC_Menu registered"), 1u);
    // The gacha button asks for the story and not the shop, because this new game has not seen the
    // introduction.
    EXPECT_EQ(log.count("no scene SC_Story registered"), 1u);
}

TEST_F(HomeScene, TheBearHopsHoldsUpAnOwnedStampAndPlaysTheDrawnIdle) {
    struct Case {
        uint32_t idle;
        float probe;  // seconds after the hop began
        std::function<void(const Sprite*, Vec2 base)> check;
    };
    // The hop takes 0.3 s and the idle follows, so the probes lie later: 0.7 s after the start is
    // 0.4 s into the idle. Entry 3 expects the bear upright and at its starting height.
    const Case kCases[] = {
        {0, 1.15f, [](const Sprite* k, Vec2 base) { EXPECT_GT(k->getPositionY(), base.y + 90); }},
        {1, 0.7f, [](const Sprite* k, Vec2 base) { EXPECT_NEAR(k->getPositionX(), base.x + 20, 1.5f); }},
        {2, 0.8f, [](const Sprite* k, Vec2) { EXPECT_NEAR(k->getRotation(), 20, 2.0f); }},
        {3, 0.7f,
         [](const Sprite* k, Vec2 base) {
             EXPECT_FLOAT_EQ(k->getRotation(), 0);
             EXPECT_NEAR(k->getPositionY(), base.y, 0.01f);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.idle);
        // The first banner, then the bear's rest (3 + 1 s), its picture (entry 0) and its idle.
        uniform->queue = {0, 1, 0, c.idle};
        SC_Home* h = enterHome();
        Sprite* kuma = h->getSpKuma();
        // Starts the bear tilted, so the last case's rotation of 0 shows that the tilt was cleared
        // and not that it was never there.
        kuma->setRotation(10);
        const Vec2 base = kuma->getPosition();
        run(4.9f);
        EXPECT_EQ(kuma->getNumberOfRunningActions(), 0u) << "the first hop comes after 5 s";
        // Steps to the exact frame on which the hop begins, so the later probes count from there
        // whatever the rounding; 30 frames is the limit if it does not come.
        for (int i = 0; i < 30 && kuma->getNumberOfRunningActions() == 0; ++i) step(kFrame);
        ASSERT_EQ(kuma->getNumberOfRunningActions(), 1u);
        // The drawn 1 makes the next rest 3 + 1 = 4 s, and the timer has started again from zero.
        EXPECT_FLOAT_EQ(h->getKumaTimer()->getLimitTimer(), 4);
        EXPECT_FLOAT_EQ(h->getKumaTimer()->getTime(), 0);
        run(0.15f);
        // Halfway through the hop, at 0.15 s, the bear is at its peak of 80; another 0.15 s brings
        // it back down.
        EXPECT_NEAR(kuma->getPositionY(), base.y + 80, 1.5f);
        // The bear stays the bear and holds the stamp up beside its head.
        EXPECT_TRUE(showsPicture(kuma, "chara_kuma.png"));
        ASSERT_NE(h->getKumaStamp(), nullptr);
        EXPECT_TRUE(h->getKumaStamp()->isVisible());
        EXPECT_TRUE(showsPicture(h->getKumaStamp(), "stamp_kuma_kee.png"));
        EXPECT_LT(h->getKumaStamp()->getBoundingBox().size.width, kuma->getContentSize().width * 0.6f);
        run(0.15f);
        EXPECT_NEAR(kuma->getPositionY(), base.y, 1.5f);
        // The two checks above used up 0.3 s of the probe time, so only the rest is run: 0.7
        // leaves 0.4 s, or 24 frames.
        run(c.probe - 0.3f);
        c.check(kuma, base);
    }
}

}  // namespace
}  // namespace bb
