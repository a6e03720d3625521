/*
 * Drives the in-game header and the dialogs it opens with simulated taps, then checks the node
 * tree, the saved preferences, the sound volumes and whether the game is paused. The fixture
 * supplies the scene and the shared state; a test taps fixed points of the screen or of the
 * dialog's panel. The settings dialog pauses the game while it is open, so a test that opens it
 * again first closes it, or removes it and resumes. One test closes and reopens a file-backed
 * store to stand for a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "HeaderFixture.h"
#include "engine/scene/Label.h"
#include "services/sqlite/SqlitePreferenceStore.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"
#include "support/Toast.h"

namespace bb {
namespace {

using test::HeaderScene;
using test::tap;

TEST_F(HeaderScene, SetupHeaderShowsTitleAndMoneyWithTheCornerButtonsHidden) {
    gm().setMoney(1234);
    auto bar = gm().setupHeader("クマータス");
    EXPECT_EQ(bar->getTxTitle(), bar->getChildByTag(GameHeader::kTagTitle));
    EXPECT_EQ(bar->getTxMoney(), bar->getChildByTag(GameHeader::kTagMoney));
    EXPECT_EQ(bar->getTxTitle()->getString(), "クマータス");
    EXPECT_EQ(bar->getTxMoney()->getString(), "1234");
    EXPECT_EQ(bar->getPosition(), Vec2(320, 1086));
    EXPECT_EQ(bar->getLocalZOrder(), 10000);
    EXPECT_FALSE(bar->getBtnPause()->isVisible());
    EXPECT_FALSE(bar->getBtnHelp()->isVisible());

    // Hidden buttons take no taps: the corner is just the bar.
    tap(kPauseButton);
    tap(kHelpButton);
    EXPECT_FALSE(paused());
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(HeaderScene, AddMoneyRewritesTheMoneyTextAndPulsesIt) {
    gm().setMoney(1000);
    gm().addMoney(250, header);
    Label* money = header->getTxMoney();
    EXPECT_EQ(money->getString(), "1250");
    EXPECT_EQ(store->getInt(GameManager::GAME_STATUS_MONEY, -1), 1250) << "saved at once";

    // The pulse takes 0.4 s: it is at its peak of 1.3 after 0.2 s and back at 1.0 after another
    // 0.2 s.
    step(0.2f);
    EXPECT_NEAR(money->getScale(), 1.3f, 1e-4f);
    step(0.2f);
    EXPECT_NEAR(money->getScale(), 1.0f, 1e-4f);

    // A change in mid-pulse starts the pulse over instead of stacking two.
    gm().addMoney(-2000, header);
    step(0.1f);
    // The balance stops at zero: 1250 - 2000 leaves 0 and the 5 added here makes 5, where an
    // unbounded sum would read -745. The 0.1 s already stepped puts this call in the middle of the
    // first pulse's growth.
    gm().addMoney(5, header);
    EXPECT_EQ(money->getString(), "5");
    float peak = 0;
    // Thirty frames of 1/60 s cover 0.5 s, longer than one 0.4 s pulse, so the label must have
    // settled at the end. The peak is sampled on each frame because stacked pulses could pass 1.3
    // and still come back to 1.0.
    for (int i = 0; i < 30; ++i) {
        step(1.0f / 60);
        peak = std::max(peak, money->getScale());
    }
    EXPECT_LE(peak, 1.3f + 1e-4f);
    EXPECT_NEAR(money->getScale(), 1.0f, 1e-4f);

    // Any other node is no header: the money still changes, nothing is shown.
    auto other = Node::create();
    gm().addMoney(10, other.get());
    EXPECT_EQ(gm().getMoney(), 15);
    EXPECT_EQ(money->getString(), "5");
}

TEST_F(HeaderScene, PauseOpensTheSettingsDialogOnThePausedGameAndCloseResumes) {
    openSettings();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(paused());
    EXPECT_EQ(dialog()->getLocalZOrder(), 100000);
    EXPECT_EQ(dialog()->getPanel()->getPosition(), Vec2(320, 568));
    // Opaque, so the battle does not show through it, and titled as the pause it is.
    EXPECT_EQ(dialog()->getPanel()->getOpacity(), 255);
    const auto* title = dynamic_cast<Label*>(dialog()->getPanel()->getChildByName("txTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "ポーズ中");

    tap(onPanel({450, 0}));
    step(0);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(paused());
}

TEST_F(HeaderScene, PauseWithoutABaseNodeLeavesTheGameRunning) {
    test::LogCapture log;
    header->setBaseNode(nullptr);
    openSettings();
    EXPECT_FALSE(paused()) << "nothing could resume it";
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(log.count("no BaseNode"), 1u);
}

TEST_F(HeaderScene, NothingBehindAnOpenDialogTakesTouchesNotEvenTheHeader) {
    header->getBtnHelp()->setVisible(true);
    header->getBtnHelp()->addClickEventListener(
        [this](Button*) { header->showSimpleDialog("ui_help_status.png"); });

    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case kCases[] = {
        {"settings", [this] { openSettings(); }},
        {"help popup", [] { tap(kHelpButton); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const size_t before = layer->getChildrenCount();
        c.open();
        ASSERT_EQ(layer->getChildrenCount(), before + 1);
        // Recorded after opening, so the check below asks only that the blocked taps change
        // nothing, whether or not this dialog pauses the game.
        const bool wasPaused = paused();
        // Shown so that a tap on it could count: a hidden pause button ignores taps anyway, and
        // the check would pass without the dialog blocking anything.
        header->getBtnPause()->setVisible(true);
        tap(kBehindButton);
        tap(kPauseButton);
        tap(kHelpButton);
        EXPECT_EQ(behindClicks, 0);
        EXPECT_EQ(paused(), wasPaused);
        EXPECT_EQ(layer->getChildrenCount(), before + 1) << "no second dialog";

        // Both close with the button at the bottom: the settings one on its panel, the popup's under
        // its picture at (320, 150).
        tap(dialog() ? onPanel({450, 0}) : Vec2(320, 150));
        EXPECT_EQ(layer->getChildrenCount(), before);
        EXPECT_FALSE(paused());
        tap(kBehindButton);
        EXPECT_EQ(behindClicks, 1) << "touches reach the scene again";
        // The counter is cleared because the next case expects 0 clicks while its dialog is open.
        behindClicks = 0;
    }
}

TEST_F(HeaderScene, HelpPopupPopsInAfterAShortWait) {
    header->showSimpleDialog("ui_help_status.png");
    Node* popup = layer->getChildren().back().get();
    ASSERT_EQ(popup->getLocalZOrder(), 100000);
    Sprite* picture = nullptr;
    for (const auto& child : popup->getChildren()) {
        auto* s = dynamic_cast<Sprite*>(child.get());
        // The picture is known by its state before a frame has run: a sprite with a texture and a
        // real width whose scale is still 0. Once it has begun to grow it would no longer match,
        // so the search comes before the first step.
        if (s && s->getTexture() && s->getContentSize().width > 0 && s->getScale() == 0) picture = s;
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), Vec2(320, 568));
    // The steps add up: scale 0 at 0.3 s, an overshoot to 1.2 at 0.6 s, and the resting 1.0 at 0.7
    // s.
    const struct { float dt, scale; } kSteps[] = {{0.3f, 0.0f}, {0.3f, 1.2f}, {0.1f, 1.0f}};
    for (const auto& s : kSteps) {
        step(s.dt);
        EXPECT_NEAR(picture->getScale(), s.scale, 1e-4f);
    }
}

TEST_F(HeaderScene, SoundSwitchesShowTheSavedFlagsAndSaveEachFlipAtOnce) {
    gm().setSeVolumeFlag(false);
    openSettings();
    EXPECT_TRUE(dialog()->getBgmCheckBox()->isSelected());
    EXPECT_FALSE(dialog()->getSeCheckBox()->isSelected());
    EXPECT_EQ(dialog()->getBgmCheckBox()->getPosition(), Vec2(400, 500));
    EXPECT_EQ(dialog()->getSeCheckBox()->getPosition(), Vec2(400, 350));

    tap(onPanel({400, 500}));
    // Each default passed to the store in this test is the opposite of the value expected, so a
    // key that was never written fails the check instead of matching by chance.
    EXPECT_FALSE(store->getBool(GameManager::BGM_VOLUME_FLAG, true));
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f) << "the music goes quiet while the dialog is open";
    tap(onPanel({400, 350}));
    EXPECT_TRUE(store->getBool(GameManager::SE_VOLUME_FLAG, false));
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
    tap(onPanel({400, 500}));
    EXPECT_TRUE(store->getBool(GameManager::BGM_VOLUME_FLAG, false));
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
}

TEST_F(HeaderScene, MutedMusicStaysMutedAfterTheNextStart) {
    test::ScratchDir dir;
    const std::string file = dir.file("prefs.db");
    // Plays the part of a launch. The old singletons go first and the file-backed store is in
    // place before load(), so the flags come from the file and not from memory or the fixture's
    // store.
    auto startGame = [&] {
        GameManager::destroyInstance();
        SoundUtil::destroyInstance();
        Services::setPreferences(SqlitePreferenceStore::open(file));
        gm().load();
    };
    startGame();
    openSettings();
    tap(onPanel({400, 500}));
    tap(onPanel({400, 350}));
    tap(onPanel({450, 0}));

    Services::setPreferences(nullptr);  // the store is closed, as when the process ends
    startGame();
    SoundUtil::getInstance()->playBGM("game_sonorail_5_village10.mp3");
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(SoundUtil::getInstance()->getSeVolume(), 0.0f);
    openSettings();
    EXPECT_FALSE(dialog()->getBgmCheckBox()->isSelected());
    EXPECT_FALSE(dialog()->getSeCheckBox()->isSelected());
}

TEST_F(HeaderScene, HomeButtonAppearsOnlyOnceTheOpeningsSecondStageIsCleared) {
    const RefMission& first = *gm().getMissionList().front();
    const StageList stages = first.getStageList();
    ASSERT_GE(stages.size(), 2u);
    struct Case {
        std::vector<size_t> cleared;
        bool visible;
    };
    // The second stage (index 1) alone decides: clearing only stage 0 keeps the button hidden,
    // clearing only stage 1 shows it.
    const Case kCases[] = {{{}, false}, {{0}, false}, {{1}, true}, {{0, 1}, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.cleared));
        // All flags are cleared first, since the clears of the previous case stay in the manager.
        for (const auto& stage : stages) gm().setStageClear(first, *stage, false);
        for (size_t i : c.cleared) gm().setStageClear(first, *stages[i], true);
        openSettings();
        EXPECT_EQ(dialog()->getHomeButton()->isVisible(), c.visible);
        const size_t before = dialog()->getChildrenCount();
        tap(onPanel({150, 0}));
        EXPECT_EQ(dialog()->getChildrenCount(), before + (c.visible ? 1 : 0)) << "the confirmation opens";
        // Taken down by hand instead of through its close button, so the pause has to be lifted by
        // hand too before the next case opens the dialog.
        dialog()->removeFromParent();
        Director::getInstance()->resume();
    }
}

TEST_F(HeaderScene, GoingHomeAsksFirstAndCountsTheStageAsLost) {
    // Registers a bare scene under the home scene's name, so the switch has a target without
    // building the real screen.
    SceneRegistry::add("SC_Home", [](const SceneArgs&) {
        auto s = Scene::create();
        auto home = Layer::create();
        home->setName("SC_Home");
        s->addChild(home);
        return s;
    });
    const RefMission& first = *gm().getMissionList().front();
    // The home button shows only with the second stage cleared. The state then starts as Opening,
    // so the Lost seen at the end must come from the ok tap.
    gm().setStageClear(first, *first.getStageList()[1], true);
    gm().setMissionState(MissionStatus::Opening);
    openSettings();

    const size_t parts = dialog()->getChildrenCount();
    tap(onPanel({150, 0}));
    EXPECT_EQ(dialog()->getChildrenCount(), parts + 1) << "the confirmation is on the settings dialog";
    tap({200, 400});  // no
    ASSERT_NE(dialog(), nullptr) << "the settings dialog stays";
    EXPECT_EQ(dialog()->getChildrenCount(), parts) << "the confirmation is gone";
    EXPECT_TRUE(paused());
    EXPECT_EQ(gm().getMissionState(), MissionStatus::Opening);

    tap(onPanel({150, 0}));
    tap({440, 400});  // ok
    EXPECT_EQ(gm().getMissionState(), MissionStatus::Lost);
    EXPECT_FALSE(paused());
    step(0);
    EXPECT_TRUE(gm().doRunningHome());
}

TEST_F(HeaderScene, CreditBannersOpenTheirPagesWhenAddressesAreSet) {
    settings->links.credit1 = "https://example.com/font";
    settings->links.credit2 = "";
    openSettings();
    test::LogCapture log;
    tap(onPanel({400, 250}));
    tap(onPanel({400, 150}));
    EXPECT_EQ(host->openedUrls(), std::vector<std::string>{"https://example.com/font"});
    EXPECT_EQ(log.count("no address set"), 1u);
    ASSERT_NE(dialog(), nullptr) << "the dialog stays open";
    EXPECT_EQ(test::toastOn(dialog()), Utils::kNoLinkToast) << "the player is told why nothing opened";
}

}  // namespace
}  // namespace bb
