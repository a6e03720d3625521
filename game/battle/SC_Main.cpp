/*
 * Builds the battle scene, steps through the stage's battles and runs the frame loop. init() sets
 * everything up and calls nextBattle(), which starts one battle per call and, when the list is
 * used up, records the win. While unlocked, update() redraws the hp bars, checks for an end,
 * charges and launches stamps, ticks buffs, resolves hits and only then deletes flagged objects.
 * lockFlag_ ties the parts together: it is set while building and by lockBattle(), and checkEnd()
 * reads it to tell whether the frame may go on. Delayed call-backs hold weak references, because
 * the scene or an actor may be gone when they run.
 */
#include "game/battle/SC_Main.h"

#include <cmath>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Clock.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "game/battle/BackGroundSprite.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/LayerManager.h"
#include "game/battle/StampCharge.h"
#include "game/battle/StampLineView.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/core/Motion.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneRegistry.h"
#include "game/core/SoundUtil.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

// The homes lie 424 apart at the same height, well beyond kClashDistance, so two actors at rest do
// not touch.
constexpr Vec2 kBearHome{106, 300};
constexpr Vec2 kMaHome{530, 300};
// Listed back to front: buildLayers() adds them in this order, and that is the order they are
// drawn in.
constexpr int kLayerTags[] = {SC_Main::kLayerChara, SC_Main::kLayerNakama, SC_Main::kLayerProjectile,
                              SC_Main::kLayer200,   SC_Main::kLayerUi,     SC_Main::kLayerTop};
// Compared with the distance between the actors' positions on each axis separately, not with their
// hit boxes.
constexpr float kClashDistance = 130;
// Seconds between the enemy's stamp appearing in the line view and its start.
constexpr float kEnemyLaunchDelay = 0.6f;
constexpr const char* kClashSe = "se_sonorail_battle02.mp3";
constexpr const char* kBattleBgm = "game_sonorail_1_battle08.mp3";
constexpr const char* kWarningSe = "se_sonorail_magical26.mp3";

}  // namespace

RefPtr<Scene> SC_Main::createScene(const std::string&) { return Scene::createWith(SC_Main::create()); }

void SC_Main::registerScene() {
    SceneRegistry::add(scenenames::kMain, [](const SceneArgs&) { return createScene(""); });
}

RefPtr<SC_Main> SC_Main::create() { return createWithInit<SC_Main>(); }

SC_Main::SC_Main() = default;
// Defined here, as are the setters below, because the header only forward-declares most of the
// types held, and releasing them needs the full types included above.
SC_Main::~SC_Main() = default;

// --- properties ---------------------------------------------------------------------------

void SC_Main::setRefPlayerChara(RefChara* chara) { refPlayerChara_ = RefPtr<RefChara>(chara); }
void SC_Main::setRefEnemyChara(RefChara* chara) { refEnemyChara_ = RefPtr<RefChara>(chara); }
void SC_Main::setPlayerGo(GO_Chara* go) { playerGo_ = RefPtr<GO_Chara>(go); }
void SC_Main::setEnemyGo(GO_Chara* go) { enemyGo_ = RefPtr<GO_Chara>(go); }
void SC_Main::setSpHeader(GameHeader* header) { spHeader_ = RefPtr<GameHeader>(header); }
void SC_Main::setSpStampMenu(Sprite* menu) { spStampMenu_ = RefPtr<Sprite>(menu); }
void SC_Main::setTxTime(Label* text) { txTime_ = RefPtr<Label>(text); }
void SC_Main::setStampLineView(StampLineView* view) { stampLineView_ = RefPtr<StampLineView>(view); }
void SC_Main::setLayerManager(LayerManager* manager) { layerManager_ = RefPtr<LayerManager>(manager); }
void SC_Main::setSpSummonPowerBg(Sprite* gauge) { spSummonPowerBg_ = RefPtr<Sprite>(gauge); }
void SC_Main::setBtnNakama1(Button* button) { btnNakama1_ = RefPtr<Button>(button); }

// --- building -----------------------------------------------------------------------------

bool SC_Main::init() {
    if (!Layer::init()) return false;
    setName(scenenames::kMain);
    GameManager* gm = GameManager::getInstance();
    // Tested before anything is built: the steps below use the bear, the mission and the stage
    // without checking them again.
    if (!gm->getRefPlayerChara() || !gm->getMission() || !gm->getStage()) {
        logError("SC_Main: no bear, mission or stage to fight");
        return false;
    }
    Services::rand48().seed(Services::clock().now());
    auto root = Node::create();
    addChild(root);
    // A plain pointer is enough: the scene owns the node as its child.
    root_ = root.get();

    preloadAssets();
    // The order matters from here on. buildClock() needs the timers, the limit flag and the header
    // to hang its label on, and buildPlayer() puts the bear on a layer that buildLayers() must
    // have made.
    buildTimers();
    buildLineView();
    buildHeader();
    prepareTexts();
    // Also while the battle is locked (an entrance, the end): skills' lines are said then too.
    schedule([this](float) { loadSomeGlyphs(); }, 0, "loadGlyphs");
    buildLayers();
    buildPlayer();
    // Needs refPlayerChara_, which buildPlayer() has just set.
    spStampMenu_ = createPlayerStampUi(refPlayerChara_.get());
    if (spStampMenu_) layer(kLayerUi)->addChild(spStampMenu_);
    // Without an enemy, update() returns at once, so no battle step runs until one is set.
    enemyGo_ = nullptr;
    buildClock();
    buildNakamaButton();
    battleIndex_ = 0;
    for (auto& stamp : refPlayerChara_->getCmdStampList()) stamp->getTimer()->setTime(0);
    listenForKeys();
    listenForSkipTap();
    // Comes after all the building, because the first battle starts inside this call and not a
    // frame later.
    nextBattle();

    // The battle always plays with sound, whatever the player's switches say.
    SoundUtil* sound = SoundUtil::getInstance();
    sound->setBgmVolume(1.0f);
    sound->setSeVolume(1.0f);
    sound->playBGM(kBattleBgm);
    return true;
}

void SC_Main::buildTimers() {
    // The battle starts out locked; unLockBattle() is what opens it.
    lockFlag_ = true;
    timeLimitFlag_ = true;
    const int limit = GameManager::getInstance()->getStage()->getTimeLimit();
    gameTimer_ = std::make_unique<GameTimer>(float(limit));
    // Fills once a second and is then set back to 0 by checkEnd(), which redraws the clock text on
    // that beat.
    gameTimerSecond_ = std::make_unique<GameTimer>(1.0f);
    // With the flag off, checkEnd() updates neither timer, so a stage without a limit cannot run
    // out of time.
    if (limit == RefStage::kNoTimeLimit) timeLimitFlag_ = false;
}

void SC_Main::buildLineView() {
    stampLineView_ = StampLineView::create();
    root_->addChild(stampLineView_);
}

void SC_Main::buildHeader() {
    spHeader_ = GameManager::getInstance()->setupHeader("");
    spHeader_->setBaseNode(this);
    spHeader_->setKey(0);
    spHeader_->getBtnPause()->setVisible(true);
    root_->addChild(spHeader_);
}

void SC_Main::buildLayers() {
    layerManager_ = LayerManager::create();
    layerManager_->setContentSize({1000000, 2000});
    // Lifts the whole battle field above those children of the root that have a lower order,
    // whichever was added first.
    layerManager_->setLocalZOrder(10);
    root_->addChild(layerManager_);
    for (const int tag : kLayerTags) layerManager_->addLayer(BackGroundSprite::create(), tag, {0, 0});
}

void SC_Main::buildPlayer() {
    GameManager* gm = GameManager::getInstance();
    // This is the game manager's own record of the bear, not a copy, so changes made to it here
    // outlast the scene.
    refPlayerChara_ = RefPtr<RefChara>(gm->getRefPlayerChara());
    playerGo_ = createChara(refPlayerChara_.get(), true);
    refPlayerChara_->fullCare();
    // The bar was drawn as the actor was made, from the hp the last battle left (empty after a
    // defeat); the loop that redraws it is locked through a boss's entrance.
    playerGo_->updateStatus(0);
    // The stamps live in that lasting record too. A charge or playing mark left from an earlier
    // battle would carry over into this one if it were not cleared.
    for (auto& stamp : refPlayerChara_->getCmdStampList()) {
        stamp->setState(STAMP_READY);
        stamp->getTimer()->setTime(0);
        stamp->setPlaying(false);
        stamp->setBattleNum(gm->isGetStamp(*stamp));
    }
    playerGo_->goNormalMove();
    layer(kLayerChara)->addChild(playerGo_);
}

void SC_Main::buildClock() {
    txTime_ = Label::createWithTTF("00:00", Utils::kFontName, 50);
    txTime_->setPosition(410, 40);
    txTime_->setAnchorPoint({0.5f, 0.5f});
    txTime_->setTextColor(Color4B(255, 255, 255, 255));
    spHeader_->addChild(txTime_);
    if (timeLimitFlag_) {
        // Shows the full limit right away; otherwise the label would read 00:00 until the first
        // second had passed.
        updateGameTime();
    } else {
        txTime_->setString("--:--");
    }
}

void SC_Main::buildNakamaButton() {
    // Above the summon gauge (y 159..181), not over it, when it has grown to its lit size.
    btnNakama1_ = Utils::createButton("btn_battle.png", "", "", 10, {320, 240});
    // Scale 0 keeps the button out of sight even while it is set visible, and makes
    // isNakamaButtonLit() answer false.
    btnNakama1_->setScale(0);
    // A strong reference would close a circle, scene to button to listener to scene, and none of
    // them would be freed.
    WeakPtr<SC_Main> self(this);
    btnNakama1_->addClickEventListener([self](Button*) {
        if (SC_Main* main = self.get()) main->pressNakamaButton();
    });
    layer(kLayerUi)->addChild(btnNakama1_);
}

// Desktop play: keys 1-4 press the stamps, space the summon button.
void SC_Main::listenForKeys() {
    auto keys = EventListenerKeyboard::create();
    WeakPtr<SC_Main> self(this);
    keys->onKeyPressed = [self](const std::string& key) {
        SC_Main* main = self.get();
        if (!main) return;
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '4') {
            // Turns the digit into an index: '1' gives 0 and '4' gives 3.
            main->pressStamp(key[0] - '1');
        } else if (key == "Space" && main->isNakamaButtonLit()) {
            // A key press does not go through the button, so the condition above makes sure that
            // the button could have been touched.
            main->pressNakamaButton();
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

// Behind every button of the battle: a tap on the screen that nothing else takes.
void SC_Main::listenForSkipTap() {
    auto tap = EventListenerTouchOneByOne::create();
    WeakPtr<SC_Main> self(this);
    tap->onTouchBegan = [self](Touch*) {
        SC_Main* main = self.get();
        // Takes the touch only if it really skipped an entrance; otherwise the answer is false and
        // the tap is left alone.
        return main && main->skipEntrance();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(tap, this);
}

bool SC_Main::isNakamaButtonLit() const {
    // Visibility follows lockBattle() and unLockBattle(), while the scale starts at 0 in
    // buildNakamaButton(). Being visible is therefore not enough: just after an unlock the button
    // can still be unlit.
    return btnNakama1_ && btnNakama1_->isVisible() && btnNakama1_->getTag() == 1 &&
           btnNakama1_->getScale() > 0;
}

// Pairs the i-th stamp with the i-th child of the panel, so the panel must keep its buttons first
// and in stamp order. The loop stops at the shorter of the two lists. The pointers are not owned
// and hold only as long as the panel keeps its children.
std::vector<Node*> SC_Main::chargedStampButtons() const {
    std::vector<Node*> charged;
    if (lockFlag_ || !refPlayerChara_ || !spStampMenu_) return charged;
    const StampList& stamps = refPlayerChara_->getCmdStampList();
    const auto& buttons = spStampMenu_->getChildren();
    for (size_t i = 0; i < stamps.size() && i < buttons.size(); ++i)
        if (stamps[i]->doCmdStampPlay()) charged.push_back(buttons[i].get());
    return charged;
}

// Gives null before buildLayers() has run. The building steps use the result unchecked and so must
// come after it.
Node* SC_Main::layer(int tag) const { return layerManager_ ? layerManager_->getChildByTag(tag) : nullptr; }

// The actor comes back without a parent; the caller puts it on a layer, as buildPlayer() does.
RefPtr<GO_Chara> SC_Main::createChara(RefChara* chara, bool isPlayer) {
    auto go = GO_Chara::create();
    go->setupChara(chara);
    const Vec2 home = isPlayer ? kBearHome : kMaHome;
    go->setPosition(home);
    // Remembered besides being applied, as is the facing below, so that the actor can be put back
    // at rest after a stamp has moved or turned it.
    go->setFirstPosi(home);
    // Only the picture is mirrored, not the actor, so the hp bar beside it keeps its direction.
    if (Sprite* picture = go->getSpChara()) picture->setFlippedX(!isPlayer);
    go->setFirstFlipX(!isPlayer);
    go->setAnchorPoint({0.5f, 0.5f});
    go->setLocalZOrder(1);
    return go;
}

// --- flow -----------------------------------------------------------------------------------

void SC_Main::nextBattle() {
    GameManager* gm = GameManager::getInstance();
    const BattleList battles = gm->getStage()->getBattleList();
    // With two battles, the first call takes index 0 and the second index 1; the third finds
    // battleIndex_ at 2 and goes on to the win below.
    if (battleIndex_ < int(battles.size())) {
        // Counted before the start: a battle that cannot be built moves straight on.
        const int index = battleIndex_++;
        const std::string id = battles[size_t(index)]->getCharaId();
        // The first battle starts directly from init(); later ones follow after half a second. The
        // id is copied into the call-back because this method has returned by then.
        if (index == 0) {
            gameStart(id);
        } else {
            WeakPtr<SC_Main> self(this);
            Motion()
                .wait(0.5f)
                .call([self, id] {
                    if (SC_Main* main = self.get()) main->gameStart(id);
                })
                .runOn(this);
        }
        return;
    }

    // The stage is won. Whether the opening was already behind us is read before saving.
    const bool opening = gm->isClearOpening();
    gm->setStageClear(*gm->getMission(), *gm->getStage(), true);
    gm->setMissionState(MissionStatus::Cleared);
    outcome_ = Outcome::Clear;
    // A player who has not yet cleared the opening goes straight to the story; everyone else gets
    // the screenshot and the result.
    if (!opening) {
        goStory();
        return;
    }
    // The enemy can be missing if no battle was ever built, and the name is then left empty.
    const std::string name = refEnemyChara_ ? refEnemyChara_->getName() : std::string();
    saveSCandTweet(trf("%sを撃破したクマ！！", name.c_str()));
}

void SC_Main::goStory() {
    auto scene = SceneRegistry::create(scenenames::kStory);
    // Without a story scene the battle scene simply stays on screen.
    if (!scene) {
        logWarn("SC_Main: no story scene registered, staying");
        return;
    }
    Director::getInstance()->replaceScene(scene);
}

// Stopping the schedule prevents further frames, while the flag ends the current one, because
// checkEnd() returns it. Actions already running are not stopped here, and neither is the glyph
// loading, which has a schedule of its own.
void SC_Main::lockBattle() {
    unscheduleUpdate();
    lockFlag_ = true;
    if (btnNakama1_) btnNakama1_->setVisible(false);
}

void SC_Main::unLockBattle() {
    scheduleUpdate();
    lockFlag_ = false;
    if (btnNakama1_) btnNakama1_->setVisible(true);
}

void SC_Main::updateGameTime() {
    if (!txTime_ || !gameTimer_) return;
    // The fraction is cut off: a limit of 90 with 24.5 seconds gone leaves 65.5, which becomes 65
    // and shows as 01:05.
    const int left = static_cast<int>(gameTimer_->getLimitTimer() - gameTimer_->getTime());
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
    txTime_->setString(text);
}

void SC_Main::updateHeaderVs(RefChara* chara) {
    spHeader_->getTxTitle()->setString(trf("クマ VS %s", chara ? chara->getName().c_str() : ""));
}

void SC_Main::showMarning() {
    auto banner = Sprite::create("marning.png");
    const Size win = Director::getInstance()->getWinSize();
    banner->setPosition(win.width / 2, win.height / 2);
    banner->setOpacity(0);
    banner->setName(kWarningName);
    layer(kLayerUi)->addChild(banner);
    // One flash lasts a second, so the banner is gone after 0.3 + 3 x 1 = 3.3 seconds.
    const Motion flash = Motion().sound(kWarningSe).fadeIn(0.5f).fadeOut(0.5f);
    Motion().wait(0.3f).repeat(3, flash).removeSelf().runOn(banner.get());
}

RefPtr<FiniteTimeAction> SC_Main::addStampViewMsgAction(const std::string& text, GO_Chara* speaker) {
    return addStampViewMsgAction(text, speaker, Color4B(0, 0, 0, 255));
}

RefPtr<FiniteTimeAction> SC_Main::addStampViewMsgAction(const std::string& text, GO_Chara* speaker,
                                                        Color4B color) {
    WeakPtr<SC_Main> self(this);
    WeakPtr<GO_Chara> who(speaker);
    // Queued when the step is built, not when it runs, which gives loadSomeGlyphs() the time in
    // between. The insert succeeds only for a line not met before, so a repeated line is not
    // queued twice. The 0 is the position in the text to load from.
    if (linesLoaded_.insert(tr(text)).second) linesToLoad_.emplace_back(tr(text), 0);
    return CallFunc::create([self, who, text, color] {
        SC_Main* main = self.get();
        if (main && main->stampLineView_)
            main->stampLineView_->addMsg(tr(text), main->isPlayer(who.get()), color);
    });
}

void SC_Main::reActionMsg(ReactionType type, GO_Chara* speaker, int chance) {
    if (!speaker || !speaker->getRefChara() || !stampLineView_) return;
    // With a chance of 30, a draw of 29 speaks and a draw of 30 stays silent; a chance of 100 lets
    // every draw through.
    if (int(Services::uniform().next() % 100) >= chance) return;
    stampLineView_->addMsg(speaker->getRefChara()->reActionMsg(type), isPlayer(speaker));
}

// --- the battle loop --------------------------------------------------------------------------

// A skill's line is known when the skill starts and shown a moment later: its new glyphs are loaded
// meanwhile, a few a frame, instead of all in the frame that shows it.
void SC_Main::loadSomeGlyphs() {
    constexpr int kGlyphsPerFrame = 1;  // about 200,000 instructions each (measures and pixels)
    if (linesToLoad_.empty()) return;
    // Both names refer into the queue itself, so the new position is kept for the next frame. Only
    // the front line advances, and it is dropped once the position reaches its end; an empty text
    // goes at once.
    auto& [text, from] = linesToLoad_.front();
    from = StampLineView::loadMsgGlyphs(text, from, kGlyphsPerFrame);
    if (from >= text.size()) linesToLoad_.pop_front();
}

void SC_Main::update(float dt) {
    if (!playerGo_ || !enemyGo_) return;
    // The bars are redrawn before the end check, so the hp that ends a battle is still shown in
    // its last frame.
    playerGo_->updateStatus(dt);
    enemyGo_->updateStatus(dt);
    // The first end of a frame locks the battle; the rest of that frame is skipped, so two
    // ends never run their sequences side by side.
    if (checkEnd(dt)) return;

    // Held for the whole frame, because the hit steps below may take an ally off its layer while
    // it is still in use.
    const RefPtr<GO_Chara> playerNakama(getNakamaGo(kNakamaPlayer));
    const RefPtr<GO_Chara> enemyNakama(getNakamaGo(kNakamaEnemy));
    // Keeps the actors alive through the frame even if a call-back replaces them.
    const RefPtr<GO_Chara> player = playerGo_;
    const RefPtr<GO_Chara> enemy = enemyGo_;
    doAutoStamp(enemy.get(), dt);
    if (!refPlayerChara_->getNakamaCharaList().empty()) chargePlayerSummon(dt);
    chargeEnemySummon(dt, enemyNakama.get());
    chargePlayerStamps(dt);
    player->ifNoStampToNormal();
    // Charging comes before thinking, so the enemy chooses with this frame's charge already
    // counted.
    chargeEnemyStamps(dt);
    enemy->ifNoStampToNormal();
    thinkEnemy(dt);
    buff(player.get(), dt);
    buff(enemy.get(), dt);
    bodyClash();
    projectileHits(playerNakama.get(), enemyNakama.get());
    playerVsNakama(player.get(), enemyNakama.get());
    playerVsNakama(enemy.get(), playerNakama.get());
    isRemoveNakama(playerNakama.get());
    isRemoveNakama(enemyNakama.get());
    // Deletion waits until all hit tests are over; objects flagged earlier in the frame stay in
    // their layer until here.
    removeDeleted();
    talkInStalemate(dt);
}

bool SC_Main::checkEnd(float dt) {
    if (timeLimitFlag_) {
        gameTimerSecond_->update(dt);
        gameTimer_->update(dt);
        // The limit is tested only on this one-second beat, after the text is redrawn, so the
        // clock already reads 00:00 when time runs out.
        if (gameTimerSecond_->isFull()) {
            gameTimerSecond_->setTime(0);
            updateGameTime();
            if (gameTimer_->isFull()) gameOver();
        }
        if (lockFlag_) return true;
    }
    // The bear is checked first: if both fighters fall in the same frame, the battle counts as
    // lost and gameClear() is not reached.
    if (playerGo_->isDead()) gameOver();
    if (lockFlag_) return true;
    if (enemyGo_->isDead()) gameClear();
    return lockFlag_;
}

void SC_Main::chargeEnemyStamps(float dt) {
    RefChara* enemy = enemyGo_->getRefChara();
    // Read once before the loop, so all stamps advance under the same condition in this frame.
    const bool busy = enemy->isPlayingStamp();
    // -1 matches no stamp. With a seal on index 2, stamps 0, 1 and 3 go on charging while 2 stands
    // still.
    int sealed = -1;
    for (const auto& b : enemy->getBuffList()) {
        if (b->getBuffType() == BUFF_SEAL) {
            sealed = b->getIndex();
            break;
        }
    }
    const StampList& stamps = enemy->getCmdStampList();
    for (size_t i = 0; i < stamps.size(); ++i) {
        if (int(i) != sealed) StampCharge::advance(*stamps[i], dt, busy);
    }
}

void SC_Main::thinkEnemy(float dt) {
    RefChara* enemy = enemyGo_->getRefChara();
    // Asked every frame, even when the answer cannot be used, so that the elapsed time reaches the
    // character's thinking. A choice made while the enemy is attacking, blinking or asleep is
    // dropped by the next line.
    RefPtr<RefStamp> stamp = enemy->think(this, enemyGo_.get(), dt);
    if (!stamp || enemyGo_->getState() != GO_STATE_NORMAL || enemy->isBuff(BUFF_SLEEP)) return;
    launchEnemyStamp(stamp);
}

void SC_Main::launchEnemyStamp(const RefPtr<RefStamp>& stamp) {
    // Marked before the delay, not at the real start, so the enemy already counts as busy while it
    // waits.
    stamp->setPlaying(true);
    // The row is remembered so that bodyClash() can mark this stamp as a hit later.
    enemyGo_->setStampIndex(stampLineView_->addStampEnemy(stamp.get()));
    WeakPtr<SC_Main> self(this);
    WeakPtr<GO_Chara> actor(enemyGo_.get());
    // Runs on the scene rather than on the actor, so stopping the actor's actions does not cancel
    // the wait. That is why the call-back has to check everything again.
    Motion()
        .wait(kEnemyLaunchDelay)
        .call([self, actor, stamp] {
            SC_Main* main = self.get();
            GO_Chara* go = actor.get();
            // A cleared playing mark means that the stamp was called off during the wait.
            if (!main || !go || !stamp->getPlaying()) return;
            if (go->getState() != GO_STATE_NORMAL) {
                // Hit while waiting: the stamp never starts, so it must not stay
                // marked as playing (that would stop the enemy choosing and slow
                // its charge until something else cleared it).
                stamp->setPlaying(false);
                return;
            }
            stamp->playCmdStamp(main, go);
            // The bobbing has no end of its own, so it must be stopped to leave the actor to the
            // stamp.
            go->stopActionByTag(GO_Chara::kIdleTag);
        })
        .runOn(this);
}

void SC_Main::bodyClash() {
    GO_Chara* p = playerGo_.get();
    GO_Chara* e = enemyGo_.get();
    const bool pAttacks = p->getState() == GO_STATE_ATTACK;
    const bool eAttacks = e->getState() == GO_STATE_ATTACK;
    if (!pAttacks && !eAttacks) return;
    const Vec2 gap = p->getPosition() - e->getPosition();
    // Both axes must be closer than 130: a gap of (129, 0) touches, one of (130, 0) does not.
    if (std::abs(gap.x) >= kClashDistance || std::abs(gap.y) >= kClashDistance) return;

    if (pAttacks && eAttacks) {
        // When two attacks meet, the weaker side is hit for the difference: 50 against 30 hits the
        // enemy for 20.
        const int d = p->getAttackPoint() - e->getAttackPoint();
        if (d > 0) {
            p->setAttackPoint(-d);
            damageToChara(e, p, d, true);
        } else if (d < 0) {
            e->setAttackPoint(d);
            damageToChara(p, e, -d, true);
        } else {
            // Equal attacks pass 0 to both sides, but with knock, so both running stamps are cut
            // short.
            damageToChara(p, e, 0, true);
            damageToChara(e, p, 0, true);
            SoundUtil::getInstance()->playSE(kClashSe);
        }
    } else {
        GO_Chara* attacker = pAttacks ? p : e;
        GO_Chara* target = pAttacks ? e : p;
        // Bodies overlap for several frames; skipping a blinking target keeps one attack from
        // hitting again in each of them.
        if (target->getState() != GO_STATE_DAMAGE) {
            damageToChara(target, attacker, attacker->getAttackPoint(), true);
            SoundUtil::getInstance()->playSE(kClashSe);
            stampLineView_->setStampResult(attacker->getStampIndex(), STAMP_RESULT_HIT);
        }
    }
    if (p->getBuff()) addBuff(e, p, p->getBuff());
    if (e->getBuff()) addBuff(p, e, e->getBuff());
}

void SC_Main::projectileHits(GO_Chara* playerNakama, GO_Chara* enemyNakama) {
    Node* projectiles = layer(kLayerProjectile);
    if (!projectiles) return;
    GO_Chara* p = playerGo_.get();
    GO_Chara* e = enemyGo_.get();
    // A copy: a hit may add or remove nodes.
    const std::vector<RefPtr<Node>> children = projectiles->getChildren();
    for (const auto& child : children) {
        auto* object = dynamic_cast<GameObject*>(child.get());
        if (!object) continue;
        // The side comes from whom the object is aimed at, not from who made it, so it cannot hurt
        // the actor on the other side.
        const bool atPlayer = isPlayer(object->getDestChara());
        // The object is passed second because only the second argument's hit box counts.
        if (p->getState() != GO_STATE_DAMAGE && atPlayer && isHitGameObject(p, object)) {
            damageToChara(p, e, object->getAttackPoint(), true);
            addBuff(p, nullptr, object->getBuff());
        } else if (e->getState() != GO_STATE_DAMAGE && !atPlayer && isHitGameObject(e, object)) {
            damageToChara(e, p, object->getAttackPoint(), true);
            addBuff(e, nullptr, object->getBuff());
        }
        // Both allies are tested against every object, whether or not it has just hit one of the
        // fighters.
        isHitNakama(playerNakama, object);
        isHitNakama(enemyNakama, object);
    }
}

void SC_Main::removeDeleted() {
    if (!layerManager_) return;
    // Looks only at the direct children of each layer; an object hung below another node is not
    // found here.
    for (const auto& layerNode : layerManager_->getChildren()) {
        const auto& children = layerNode->getChildren();
        // Counts down because a removal shifts the later children: taking out index 2 of 4 leaves
        // 0 and 1, still to be visited, in place. Testing before the decrement also stops the
        // unsigned index from wrapping on an empty layer.
        for (size_t i = children.size(); i-- > 0;) {
            Node* child = children[i].get();
            // An object whose tag has been changed is passed over here, even when it is flagged.
            if (child->getTag() != GameObject::kTag) continue;
            auto* object = dynamic_cast<GameObject*>(child);
            if (object && object->getFlagDelete()) layerNode->removeChild(object, true);
        }
    }
}

}  // namespace bb
