/*
 * Follows a battle past its end: the result dialog, its home, share and retry buttons, and what is
 * saved or shown on the way. The fixture swaps the screenshot, ads and host services for fakes
 * that record what they are asked, and the story scene for a counter. A test then wins or loses by
 * setting a fighter's hp to 0, waits for the dialog and taps a button by its screen position. A
 * scene change needs one more frame after the tap before it can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Screenshot.h"
#include "engine/services/Services.h"
#include "game/battle/BattleSimulator.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/StampLineView.h"
#include "game/core/GameManager.h"
#include "game/core/SceneRegistry.h"
#include "game/data/StampFactory.h"
#include "game/scenes/SC_Story.h"
#include "support/BattleFixture.h"
#include "support/FakeAdPlugin.h"
#include "support/RecordingHostBridge.h"
#include "support/Toast.h"
#include "support/TouchDriver.h"

namespace bb::test {
namespace {

// Answers a capture on the next frame, as the real one does.
class FakeScreenshot : public Screenshot {
public:
    // The answer carries a path even when succeed is false, so emptying the stored path on failure
    // is left to the game. The flag is read when the callback runs, not when the capture is asked
    // for. The callback uses this object, which the fixture's shared pointer keeps alive until
    // then.
    void capture(const std::string& fileName, Callback done) override {
        asked = fileName;
        Director::getInstance()->performInMainThread(
            [this, done, fileName] { done(succeed, "/shots/" + fileName); });
    }
    bool succeed = true;
    std::string asked;
};

class BattleResultTest : public BattleFixture {
protected:
    // The base fixture comes first, so these fakes and the story counter are put in place on top
    // of whatever it sets up. The opening is cleared last, which makes an ordinary result the
    // default for the tests here.
    void SetUp() override {
        BattleFixture::SetUp();
        Services::setScreenshot(screenshot);
        Services::setAds(ads);
        Services::setHost(host);
        SceneRegistry::add("SC_Story", [this](const SceneArgs&) {
            ++storiesOpened;
            return Scene::create();
        });
        clearOpening();
    }
    // Wins a one-battle stage against a magamo and waits for the dialog.
    void win() {
        startBattle({"magamo"});
        run(1.0f);
        quietEnemy();
        ma()->getRefChara()->getHp()->setValue(0);
        // Four seconds cover the defeat sequence and the capture's delayed answer. The ASSERT
        // after it leaves win() alone, so a caller carries on even if no dialog came up.
        run(4.0f);
        ASSERT_TRUE(battle()->getChildByName("resultDialog"));
    }

    std::shared_ptr<FakeScreenshot> screenshot = std::make_shared<FakeScreenshot>();
    std::shared_ptr<FakeAdPlugin> ads = std::make_shared<FakeAdPlugin>();
    std::shared_ptr<RecordingHostBridge> host = std::make_shared<RecordingHostBridge>();
    int storiesOpened = 0;
};

// The madani that joins is saved with the bear as the screen announces it, so a game closed
// before the bear is next saved still has it after a restart.
TEST_F(BattleResultTest, AnAllyThatJoinsIsSavedWithTheBearAtOnce) {
    GameManager* gm = GameManager::getInstance();
    auto madani = StampFactory::getInstance()->createChara("madani");
    // One kill short of the limit, so the first madani beaten in this battle is the one that
    // joins.
    gm->addEnemyInfo(*madani, madani->getLimitKill() - 1);
    // The magamo behind the madani keeps the stage unfinished, so the save that is checked cannot
    // come from the end of the stage.
    startBattle({"madani", "magamo"});
    run(1.0f);
    quietEnemy();
    ma()->getRefChara()->getHp()->setValue(0);
    run(3.0f);
    ASSERT_EQ(countLabels(battle()->getStampLineView(), "マダニを\n仲マにしたクマ！！"), 1);
    EXPECT_EQ(store->getString("chara_kuma_nakama_00", ""), "madani");
    // Builds the bear again from the store, apart from the one in the running battle, which is
    // what a restart would do.
    const auto reloaded = gm->loadChara("chara_kuma");
    ASSERT_EQ(reloaded->getNakamaCharaList().size(), 1u);
    EXPECT_EQ(reloaded->getNakamaCharaList()[0]->getCharaId(), "madani");
}

TEST_F(BattleResultTest, TheScreenshotPathIsKeptOrEmptiedAndTheDialogShowsEitherWay) {
    // Success runs first, so the second round also shows that a failed capture clears the path the
    // first one left behind.
    for (const bool succeed : {true, false}) {
        screenshot->succeed = succeed;
        win();
        EXPECT_EQ(screenshot->asked, "jp_co_wren_kelp_screenshot_clear.jpg");
        EXPECT_EQ(GameManager::getInstance()->getGameStatus()->getScPath(),
                  succeed ? "/shots/jp_co_wren_kelp_screenshot_clear.jpg" : "");
    }
}

TEST_F(BattleResultTest, HomeAfterAWinOpensTheStoryPausesTheMusicAndShowsTheInterstitialOnlyThen) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        storiesOpened = 0;
        // The recorded ad calls add up over both rounds, so each round compares with the count it
        // started from.
        const size_t shown =
            static_cast<size_t>(std::count(ads->calls().begin(), ads->calls().end(), "show next_level"));
        if (won) {
            win();
        } else {
            startBattle({"magamo"});
            run(1.0f);
            quietEnemy();
            bear()->getRefChara()->getHp()->setValue(0);
            run(4.0f);
            ASSERT_TRUE(battle()->getChildByName("resultDialog"));
        }
        // Makes sure a pause seen later comes from leaving the dialog. In the second round it also
        // shows that the pause from the won round did not carry over into the new battle.
        ASSERT_FALSE(audio->isMusicPaused());
        // This spot is the home button; the taps at the same height further right and left in
        // other tests hit share and retry.
        tap({320, 300});
        run(kFrame);
        EXPECT_EQ(storiesOpened, 1);
        EXPECT_EQ(
            static_cast<size_t>(std::count(ads->calls().begin(), ads->calls().end(), "show next_level")),
            shown + (won ? 1 : 0));
        EXPECT_EQ(audio->isMusicPaused(), won);
    }
}

TEST_F(BattleResultTest, ItsButtonsSitInsideTheDialogFrame) {
    win();
    run(0.6f);  // the dialog has opened
    Node* root = battle()->getChildByName("resultDialog");
    ASSERT_TRUE(root);
    Rect frame;
    // The frame is recognised by its size of 600 by 640. It and the buttons are direct children of
    // the dialog, so their boxes share one coordinate space and can be compared without
    // conversion.
    for (const auto& child : root->getChildren())
        if (child->getContentSize() == Size(600, 640)) frame = child->getBoundingBox();
    // Without a match the box would still be empty and the margin checks below would mean nothing,
    // so the test stops here.
    ASSERT_EQ(frame.size, Size(600, 640));
    for (const char* name : {"resultHome", "resultShare", "resultRetry"}) {
        const Rect box = root->getChildByName(name)->getBoundingBox();
        EXPECT_GE(box.getMinX(), frame.getMinX() + 10) << name;
        EXPECT_LE(box.getMaxX(), frame.getMaxX() - 10) << name;
        EXPECT_GE(box.getMinY(), frame.getMinY() + 10) << name;
    }
}

// Also before the opening is over (a stage played from the command line), where the battle
// used to stay locked; a loss says where the bear gets stronger, a win does not.
TEST_F(BattleResultTest, EveryLossOutsideTheOpeningEndsInTheDialogWithAWordOnRaisingTheBear) {
    for (const bool openingCleared : {true, false}) {
        SCOPED_TRACE(openingCleared ? "opening cleared" : "opening not cleared");
        GameManager* gm = GameManager::getInstance();
        const auto first = gm->getMissionList().front();
        // Clearing the second stage of the first mission is what counts as the opening being over.
        // SetUp has already done so, hence the second round has to take it back explicitly.
        gm->setStageClear(*first, *first->getStageList()[1], openingCleared);
        startBattle({"magamo"}, -1, "mission02", "stage01");
        run(1.0f);
        quietEnemy();
        bear()->getRefChara()->getHp()->setValue(0);
        run(4.0f);
        Node* dialog = battle()->getChildByName("resultDialog");
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->getChildByName("resultHint"));
    }
    clearOpening();
    win();
    EXPECT_FALSE(battle()->getChildByName("resultDialog")->getChildByName("resultHint"));
}

// A battle played on its own ends the program where the game would go on to its story or home.
TEST_F(BattleResultTest, APlayTestedBattleEndsWhenItsResultGoesHome) {
    std::vector<std::string> ended;
    // Set before the battle starts, so it is in place when the result is left. The list records
    // each call, which lets the test check for exactly one report and not just for its text.
    BattleSimulator::endPlayOnLeaving([&ended](const std::string& outcome) { ended.push_back(outcome); });
    startBattle({"magamo"}, -1, "mission02", "stage01");
    run(1.0f);
    quietEnemy();
    bear()->getRefChara()->getHp()->setValue(0);
    run(4.0f);
    ASSERT_TRUE(battle()->getChildByName("resultDialog"));
    // The result alone must not end the program: the player still has the dialog to read, and the
    // end comes with the tap on home.
    EXPECT_FALSE(Director::getInstance()->isEnding());
    tap({320, 300});
    run(kFrame);
    EXPECT_EQ(ended, std::vector<std::string>{"gameover"});
    EXPECT_TRUE(Director::getInstance()->isEnding());
}

TEST_F(BattleResultTest, ShareOffersTheResultWithTheHashtagAndThePicture) {
    win();
    tap({540, 300});
    EXPECT_EQ(test::toastOn(battle()->getChildByName("resultDialog")), "シェア用の画像と文を\n保存したクマ！")
        << "with no share page set the player hears where the post went";
    ASSERT_EQ(host->shares().size(), 1u);
    // Looks for parts of the message, so the text around the beaten enemy's name and the hashtag
    // may change freely.
    EXPECT_NE(host->shares()[0].message.find("マガモを撃破したクマ！！"), std::string::npos);
    EXPECT_NE(host->shares()[0].message.find("#ベアブロウルから始まる生物図鑑"), std::string::npos);
    // This is the path the fake capture answered with, so the picture taken at the win is the one
    // handed on.
    EXPECT_EQ(host->shares()[0].picturePath, "/shots/jp_co_wren_kelp_screenshot_clear.jpg");
}

TEST_F(BattleResultTest, RetryStartsTheSameStageAnew) {
    win();
    // Kept for comparing addresses alone. After the retry it must not be followed, because the old
    // battle may be gone with its scene.
    SC_Main* first = battle();
    RefStage* stage = GameManager::getInstance()->getStage();
    tap({100, 300});
    run(kFrame);
    ASSERT_TRUE(battle());
    EXPECT_NE(battle(), first);
    EXPECT_EQ(GameManager::getInstance()->getStage(), stage);
    // The win had moved the state on, so Opening shows that the retry set the mission state back.
    // The stage is the same object and no story was opened on the way.
    EXPECT_EQ(GameManager::getInstance()->getMissionState(), MissionStatus::Opening);
    EXPECT_EQ(storiesOpened, 0);
}

TEST_F(BattleResultTest, TheDialogKeepsTouchesFromTheBattle) {
    win();
    // Something of the battle behind the dialog that would take any touch.
    int reached = 0;
    auto behind = EventListenerTouchOneByOne::create();
    // The comma counts the touch and then returns true, which claims it. A touch that got through
    // the dialog would thus be counted here.
    behind->onTouchBegan = [&reached](Touch*) { return ++reached, true; };
    dispatcher()->addEventListenerWithSceneGraphPriority(behind, battle()->getPlayerGo());
    // High above the buttons at height 300, so neither a story nor a share may result, and the
    // dialog has to swallow the touch all the same.
    tap({320, 700});
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(storiesOpened, 0);
    EXPECT_TRUE(host->shares().empty());
}

// The result's home button through the real story player: after a win the stage's ending story
// plays with the music stopped and the interstitial up, then home; after a loss nothing plays
// and no ad shows, straight home.
TEST_F(BattleResultTest, HomeLeadsThroughTheEndingStoryAfterAWinAndStraightHomeAfterALoss) {
    // Puts the real story scene in place of the counter from SetUp, so storiesOpened says nothing
    // in this test and the running scene is looked at instead.
    SC_Story::registerScene();
    SceneRegistry::add("SC_Home", [](const SceneArgs&) {
        auto scene = Scene::create();
        auto layer = Layer::create();
        layer->setName("SC_Home");
        scene->addChild(layer);
        return scene;
    });
    auto showing = [] {
        const Scene* scene = Director::getInstance()->getRunningScene();
        // A scene already holds a child of its own before a layer is added, so the named layer
        // sits at index 1. With fewer than two children the answer is an empty name, not an access
        // past the end.
        return scene && scene->getChildrenCount() >= 2 ? scene->getChildren()[1]->getName() : std::string();
    };
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        const auto before = static_cast<std::ptrdiff_t>(ads->calls().size());
        startBattle({"magamo"});
        // Set after startBattle, because the stage to change is the one that call made current.
        GameManager::getInstance()->getStage()->setStoryEnd("ms01_st02_end");
        audio->playBackgroundMusic("battle.mp3", true);
        run(1.0f);
        quietEnemy();
        (won ? ma() : bear())->getRefChara()->getHp()->setValue(0);
        run(4.0f);
        ASSERT_TRUE(battle() && battle()->getChildByName("resultDialog"));

        tap({320, 300});
        run(kFrame);
        // Searches from the calls made in this round on. The ad of the won round would otherwise
        // be found again in the lost one.
        const bool adShown = std::find(ads->calls().begin() + before, ads->calls().end(),
                                       "show next_level") != ads->calls().end();
        EXPECT_EQ(adShown, won);
        if (!won) {
            run(kFrame);  // the story player hands over as it is entered
            EXPECT_EQ(showing(), "SC_Home") << "a lost stage plays no story";
            continue;
        }
        EXPECT_TRUE(audio->isMusicPaused());
        auto* story =
            dynamic_cast<SC_Story*>(Director::getInstance()->getRunningScene()->getChildren()[1].get());
        ASSERT_TRUE(story);
        // The number is read before tapping, since the last tap replaces the story and the pointer
        // must not be used after that.
        const size_t scenes = story->getRefStory()->getSceneList().size();
        ASSERT_GT(scenes, 0u);
        // One tap moves on by one scene. With three scenes the story must still show before each
        // of the three taps, and home must follow the third, so leaving early and staying too long
        // both fail.
        for (size_t i = 0; i < scenes; ++i) {
            ASSERT_EQ(showing(), "SC_Story");
            tap({550, 140});
            run(kFrame);
        }
        EXPECT_EQ(showing(), "SC_Home");
    }
}

}  // namespace
}  // namespace bb::test
