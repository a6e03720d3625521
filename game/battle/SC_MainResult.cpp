/*
 * Plays out the end of a battle, won or lost, as chains of timed motions whose callbacks lead from
 * one step to the next. A win runs from the shrinking Ma through the flying coins to the booked
 * reward and the next battle. A loss branches three ways: the scripted revival, the opening's jump
 * to its second stage, or a screenshot followed by the result dialog. The mission state set on the
 * way decides what that dialog shows, so it has to be set before the dialog is built. Delayed
 * steps reach the scene through weak pointers and do nothing once it is gone.
 */
#include <cstdio>
#include <string>

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/services/Screenshot.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleTexts.h"
#include "game/battle/BattleUi.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/battle/StampLineView.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/core/Motion.h"
#include "game/core/SoundUtil.h"
#include "game/data/StampFactory.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
// Integer division sets how many coins fly: a drop of 120 gives 120 / 50 = 2, and the inclusive
// loop in rewardStep then makes 3. It affects the show alone; the sum paid is the drop's own.
constexpr int kMoneyPerCoin = 50;
// The three buttons along the dialog's bottom, drawn a little smaller so all three sit inside its
// frame (x 20..620, from y 248); at full size and 220 apart they stuck out at both sides.
constexpr float kResultButtonScale = 0.9f;
constexpr float kResultButtonY = 310;
constexpr float kRetryX = 140, kHomeX = 320, kShareX = 500;
constexpr const char* kScreenshotFile = "jp_co_wren_kelp_screenshot_clear.jpg";
constexpr const char* kHashtag = "#ベアブロウルから始まる生物図鑑";
constexpr const char* kRaiseHint = "ホームの「クマ」でステータスを上げて\n強くなってから再挑戦クマ！";

// False while no mission or stage is set. The mission is compared too, so a stage with the same id
// in another mission doesn't count as part of the opening.
bool isOpeningStage(const char* stageId) {
    const GameManager* gm = GameManager::getInstance();
    return gm->getMission() && gm->getStage() && gm->getMission()->getId() == "mission01" &&
           gm->getStage()->getId() == stageId;
}

// The format needs exactly one %s; a null chara fills it with an empty name.
std::string withName(const char* format, const RefChara* chara) {
    return trf(format, chara ? chara->getName().c_str() : "");
}

}  // namespace

// --- clear ------------------------------------------------------------------------------------

void SC_Main::gameClear() {
    GO_Chara* ma = enemyGo_.get();
    // Stopping an action midway leaves the node as that action had it, so the Ma is shown
    // explicitly before its last motion begins.
    ma->setVisible(true);
    ma->stopAllActions();
    lockBattle();
    ++stats_.battlesWon;

    WeakPtr<SC_Main> self(this);
    const std::string lastWords = refEnemyChara_->reActionMsg(REACTION_DEFEATED);
    // The turn acts on the picture and the shrink on the whole Ma. The Ma is scaled to nothing but
    // not removed, as rewardStep still takes the coins' starting point from its position.
    Motion()
        .show()
        .wait(0.3f)
        .sound("se_sonorail_element_water08.mp3")
        .on(ma->getSpChara(), Motion().turnTo(90, 0.3f))
        .wait(0.1f)
        .then(addStampViewMsgAction(lastWords, ma, kRed))
        .wait(0.2f)
        .scaleTo(0, 0.5f)
        .call([self] {
            if (SC_Main* main = self.get()) main->rewardStep();
        })
        .runOn(ma);
}

// Coins fly from the beaten Ma to the bear; the first to arrive pays.
void SC_Main::rewardStep() {
    const RefDrop* drop = refEnemyChara_->getDrop();
    // With no drop there is no coin whose arrival would start the next battle, so it is started
    // here.
    if (!drop) {
        nextBattle();
        return;
    }
    const int coins = drop->getMoney() / kMoneyPerCoin;
    const Vec2 from = enemyGo_->getPosition();
    const Vec2 to = playerGo_->getPosition();
    WeakPtr<SC_Main> self(this);
    // Inclusive on purpose of the flow: even a drop below 50, where coins is 0, sends coin 0, and
    // without that one nothing would be paid and the battle would not move on.
    for (int i = 0; i <= coins; ++i) {
        auto coin = Sprite::create("ui_money_doll.png");
        coin->setScale(0.3f);
        const int r = static_cast<int>(Services::uniform().next() % 30);
        // Scatters the coins to the left of the Ma's centre, on whole coordinates: with the Ma at
        // x 400 and r 12, the coin starts at 382.
        coin->setPosition(float(int(from.x + float(r) - 30)), float(int(from.y)));
        addChild(coin);
        // Coin i starts i * 0.05 s late, so coin 0 arrives after 0.5 + 0.3 = 0.8 s and coin 4
        // after 1.0 s. The removal comes last because the motion runs on the coin itself.
        Motion()
            .wait(float(i) * 0.05f)
            .jump({0, 0}, 100, 2, 0.5f)
            .moveTo(to, 0.3f)
            .call([self, i] {
                if (SC_Main* main = self.get()) main->coinStep(i);
            })
            .removeSelf()
            .runOn(coin.get());
    }
}

void SC_Main::coinStep(int index) {
    SoundUtil::getInstance()->playSE("se_sonorail_system47.mp3");
    // Later coins just make their sound. Going further with them would pay the drop again and call
    // nextBattle once per coin.
    if (index != 0) return;
    GameManager* gm = GameManager::getInstance();
    RefChara& enemy = *refEnemyChara_;
    // The reward, the count and an ally it brings are one commit: one sync for the frame, and a
    // game closed right after the message still has the ally the screen announced.
    gm->saveTogether([&] {
        if (const RefDrop* drop = enemy.getDrop()) {
            // The statistic takes the change in the balance, not the drop's nominal sum, so it
            // stays right even if addMoney credits a different amount.
            const int before = gm->getMoney();
            gm->addMoney(drop->getMoney(), spHeader_.get());
            stats_.moneyEarned += gm->getMoney() - before;
        }
        // Counted before the comparison, which must include this defeat: with a limit of 3, a
        // count going from 2 to 3 announces the ally, and 4 no longer does. The returns below
        // leave the lambda alone, so nextBattle still follows.
        gm->addEnemyInfo(enemy, 1);
        // Only the defeat that reaches the limit announces the new ally.
        if (gm->getEnemyInfo(enemy) != enemy.getLimitKill()) return;
        if (stampLineView_) stampLineView_->addMsgPlayer(withName("%sを\n仲マにしたクマ！！", &enemy), kRed);
        if (enemy.getCharaId() != "madani") return;
        // A newly created character joins the bear's allies, not the enemy object just beaten. The
        // list is extended before saveChara so that the save includes it.
        if (auto madani = StampFactory::getInstance()->createChara("madani")) {
            refPlayerChara_->getNakamaCharaList().push_back(madani);
            gm->saveChara(*refPlayerChara_);
        }
    });
    nextBattle();
}

// --- over -------------------------------------------------------------------------------------

void SC_Main::gameOver() {
    lockBattle();
    GameManager* gm = GameManager::getInstance();
    const std::string lastWords = refPlayerChara_->reActionMsg(REACTION_DEFEATED);
    Sprite* picture = playerGo_->getSpChara();
    WeakPtr<SC_Main> self(this);
    // Wraps a member function as a motion callback that is skipped if the scene has gone by then.
    auto step = [self](void (SC_Main::*fn)()) {
        return [self, fn] {
            if (SC_Main* main = self.get()) (main->*fn)();
        };
    };

    const bool comeback = isOpeningStage("stage02") && !gm->isClearOpening();
    // The turns add up to -90 + 120 - 30 = 0, so the picture ends at the angle it had before the
    // fall. This branch returns before the mission is marked Lost, and no dialog opens.
    if (comeback) {
        // The opening's scripted revival: the bear gets up again with full hp.
        Motion()
            .wait(0.3f)
            .turn(-90, 0.3f)
            .then(addStampViewMsgAction(lastWords, playerGo_.get(), kRed))
            .wait(1.0f)
            .then(addStampViewMsgAction("くぅううう！！\nやってやるクマー！！", playerGo_.get(), kRed))
            .turn(120, 0.3f)
            .turn(-30, 0.3f)
            .call([self] {
                SC_Main* main = self.get();
                if (!main) return;
                // Healing comes before unlocking, so the battle doesn't resume with a beaten bear.
                main->refPlayerChara_->fullCare();
                main->unLockBattle();
                if (main->btnNakama1_) main->btnNakama1_->setTag(0);
            })
            .runOn(picture);
        return;
    }

    gm->setMissionState(MissionStatus::Lost);
    // A full timer means a time-out only where the stage has a time limit; showResult repeats this
    // test for its title.
    outcome_ = timeLimitFlag_ && gameTimer_->isFull() ? Outcome::TimeOut : Outcome::GameOver;
    // Both steps are always queued, but they test for the opening's first stage in opposite ways,
    // so one of them acts and the other returns at once.
    Motion()
        .wait(0.3f)
        .then(addStampViewMsgAction(lastWords, playerGo_.get(), kRed))
        .turnTo(-90, 0.3f)
        .call(step(&SC_Main::defeatStep))
        .wait(1.0f)
        .call(step(&SC_Main::openingStep))
        .runOn(picture);
}

// Every defeat but the opening's first ends in the result dialog, also one reached before the
// opening is over (a play-tested stage), which would otherwise stay locked for good.
void SC_Main::defeatStep() {
    if (isOpeningStage("stage01")) return;
    saveSCandTweet(withName("%sに負けたクマ！", refEnemyChara_.get()));
}

// Losing the opening's first battle counts as clearing it: on to the second stage's story.
void SC_Main::openingStep() {
    if (!isOpeningStage("stage01")) return;
    GameManager* gm = GameManager::getInstance();
    // Has to run while the manager still points at the lost stage; the lines below switch mission
    // and stage.
    gm->setStageClear(*gm->getMission(), *gm->getStage(), true);
    const MissionList missions = gm->getMissionList();
    if (!missions.empty()) {
        const StageList stages = missions.front()->getStageList();
        gm->setMission(missions.front());
        if (stages.size() > 1) gm->setStage(stages[1]);
    }
    // Replaces the Lost state set by gameOver before the story opens.
    gm->setMissionState(MissionStatus::Opening);
    goStory();
}

// --- result -----------------------------------------------------------------------------------

void SC_Main::saveSCandTweet(const std::string& text) {
    WeakPtr<SC_Main> self(this);
    // The capture is requested before the dialog exists, and the dialog is built in its callback,
    // so it stays out of the picture. A failed capture stores an empty path and still opens the
    // dialog. Sharing itself waits for the share button.
    Services::screenshot().capture(kScreenshotFile, [self, text](bool ok, const std::string& path) {
        GameManager::getInstance()->getGameStatus()->setScPath(ok ? path : "");
        if (SC_Main* main = self.get()) main->showResult(text);
    });
}

void SC_Main::showResult(const std::string& text) {
    if (btnNakama1_) btnNakama1_->setVisible(false);
    GameManager* gm = GameManager::getInstance();
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre{win.width / 2, win.height / 2};
    const bool cleared = gm->getMissionState() == MissionStatus::Cleared;

    auto root = Utils::createDialogRoot();
    auto dialog = Sprite::create("ui_topic_dialog.png");
    dialog->setPosition(centre);
    root->addChild(dialog);

    // A cleared mission wins over a full timer, so a clear in the last moment isn't titled as a
    // time-out.
    const char* title = cleared                                  ? "CLEAR!!"
                        : timeLimitFlag_ && gameTimer_->isFull() ? "TIME OUT!!"
                                                                 : "GAME OVER!!";
    auto titleText = Label::createWithTTF(title, Utils::kFontName, battletexts::kResultTitleSize);
    titleText->setPosition(320, 800);
    titleText->setAnchorPoint({0.5f, 0.5f});
    // Dark on the light dialog picture; the default white hardly shows there.
    titleText->setTextColor(Color4B(70, 40, 20, 255));
    titleText->setName("resultTitle");
    root->addChild(titleText);
    auto mark = Sprite::create(cleared ? "stamp_win.png" : "stamp_lose.png");
    mark->setPosition(320, 550);
    root->addChild(mark);
    if (!cleared) {
        // A lost stage is most often a bear not yet raised: say where it gets stronger, in the
        // free band between the header and the dialog.
        auto hint = Utils::createNote(tr(kRaiseHint), 22);
        hint->setPosition(320, 937);
        hint->setName("resultHint");
        root->addChild(hint);
    }

    WeakPtr<SC_Main> self(this);
    auto home = Utils::createButton("btn_result_home.png", "", "", 40, {kHomeX, kResultButtonY});
    home->setName("resultHome");
    home->addClickEventListener([self](Button*) {
        SC_Main* main = self.get();
        if (!main) return;
        // Read before goStory, so nothing that call does to the mission state can change the
        // answer.
        const bool won = GameManager::getInstance()->getMissionState() == MissionStatus::Cleared;
        main->goStory();
        if (won) {
            SoundUtil::getInstance()->stopAll();
            battleui::showInterstitial("next_level");
        }
    });
    auto share = Utils::createButton("btn_result_share.png", "", "", 40, {kShareX, kResultButtonY});
    share->setName("resultShare");
    // Weak because the root owns the button and the button owns this listener; a strong pointer
    // would close a cycle and keep the dialog alive.
    WeakPtr<Node> dialogRoot(root.get());
    share->addClickEventListener([text, dialogRoot](Button*) {
        const std::string said =
            battleui::tweet(text, tr(kHashtag), GameManager::getInstance()->getGameStatus()->getScPath());
        if (!said.empty()) Utils::showToast(dialogRoot.get(), said);
    });
    auto retry = Utils::createButton("btn_result_retry.png", "", "", 40, {kRetryX, kResultButtonY});
    retry->setName("resultRetry");
    retry->addClickEventListener([](Button*) {
        // The mission and stage stay selected, so resetting the state is enough for the new scene
        // to play the same stage again.
        GameManager::getInstance()->setMissionState(MissionStatus::Opening);
        Director::getInstance()->replaceScene(createScene(""));
    });
    for (const RefPtr<Button>& button : {home, share, retry}) {
        button->setScale(kResultButtonScale);
        root->addChild(button);
    }

    // Only the dialog picture unfolds from zero height. Title, mark and buttons are children of
    // the root, not of the picture, so they are not squashed with it.
    dialog->setScaleY(0);
    dialog->runAction(ScaleTo::create(0.5f, 1));
    root->setName("resultDialog");
    addChild(root);
}

}  // namespace bb
