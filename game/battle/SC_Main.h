#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/core/TextRasterizer.h"
#include "engine/core/Texture.h"
#include "engine/scene/Scene.h"
#include "game/battle/GameTimer.h"
#include "game/data/RefChara.h"
#include "game/stamps/RefBuff.h"
#include "game/stamps/RefStamp.h"

namespace bb {

class Button;
class GameHeader;
class GameObject;
class GO_Chara;
class Label;
class LayerManager;
class Sprite;
class StampLineView;

// The battle scene: the bear against the Ma of the current stage, one battle after another.
// Its members are spread over several sources by topic:
//   SC_Main.cpp          building, the battle loop, body clash and projectile hits, lock
//   SC_MainEntrance.cpp  each Ma's entrance, the boss scripts, the lines of a Ma that can only be outlasted
//   SC_MainDamage.cpp    damage, cure, the floating numbers and the side / geometry queries
//   SC_MainResult.cpp    clear, over, screenshot and the result dialog
//   SC_MainStampUi.cpp   the stamp panel, charging, presses and auto stamps
//   SC_MainSummon.cpp    allies: gauges, the summon button, entrances, knock-outs, exits
//   SC_MainBuff.cpp      applying buffs and their per-frame ticks
class SC_Main : public Layer {
public:
    // Battle layers inside the layer manager, by tag, in drawing order.
    static constexpr int kLayerChara = 10;
    static constexpr int kLayerNakama = 50;
    static constexpr int kLayerProjectile = 100;
    static constexpr int kLayer200 = 200;
    static constexpr int kLayerUi = 1000;
    static constexpr int kLayerTop = 100000;
    // Node names of the two allies on layer 50.
    static constexpr const char* kNakamaPlayer = "nakamaPlayer";
    static constexpr const char* kNakamaEnemy = "nakamaEnemy";
    // The boss warning banner on layer 1000, and the action tag of a boss's scripted entrance.
    static constexpr const char* kWarningName = "marning";
    static constexpr int kEntranceTag = 7;

    // How a stage's play came to an end, for the simulator and tests; the game itself reads
    // the mission state.
    enum class Outcome { None, Clear, GameOver, TimeOut };

    // Running tallies of one scene, kept for the simulator and the desktop log.
    struct Stats {
        int battlesWon = 0;
        int damageDealt = 0;  // shown damage dealt to the enemy side's fighters
        int damageTaken = 0;  // shown damage dealt to the bear
        int moneyEarned = 0;
        std::map<std::string, int> stampsPlayed;  // the bear's launches by stamp id
    };

    // A new scene holding a new battle; the text is not used.
    static RefPtr<Scene> createScene(const std::string& unused = "");
    // Registers createScene as "SC_Main" in the scene registry.
    static void registerScene();
    static RefPtr<SC_Main> create();

    SC_Main();
    ~SC_Main() override;
    bool init() override;

    // --- properties -----------------------------------------------------------------
    virtual RefChara* getRefPlayerChara() const { return refPlayerChara_.get(); }
    virtual void setRefPlayerChara(RefChara* chara);
    virtual RefChara* getRefEnemyChara() const { return refEnemyChara_.get(); }
    virtual void setRefEnemyChara(RefChara* chara);
    virtual GO_Chara* getPlayerGo() const { return playerGo_.get(); }
    virtual void setPlayerGo(GO_Chara* go);
    virtual GO_Chara* getEnemyGo() const { return enemyGo_.get(); }
    virtual void setEnemyGo(GO_Chara* go);
    virtual GameHeader* getSpHeader() const { return spHeader_.get(); }
    virtual void setSpHeader(GameHeader* header);
    virtual Sprite* getSpStampMenu() const { return spStampMenu_.get(); }
    virtual void setSpStampMenu(Sprite* menu);
    virtual Label* getTxTime() const { return txTime_.get(); }
    virtual void setTxTime(Label* text);
    virtual StampLineView* getStampLineView() const { return stampLineView_.get(); }
    virtual void setStampLineView(StampLineView* view);
    virtual LayerManager* getLayerManager() const { return layerManager_.get(); }
    virtual void setLayerManager(LayerManager* manager);
    virtual int getBattleIndex() const { return battleIndex_; }
    virtual void setBattleIndex(int index) { battleIndex_ = index; }
    virtual GameTimer* getGameTimer() const { return gameTimer_.get(); }
    virtual void setGameTimer(std::unique_ptr<GameTimer> timer) { gameTimer_ = std::move(timer); }
    virtual GameTimer* getGameTimerSecond() const { return gameTimerSecond_.get(); }
    virtual void setGameTimerSecond(std::unique_ptr<GameTimer> timer) { gameTimerSecond_ = std::move(timer); }
    virtual Sprite* getSpSummonPowerBg() const { return spSummonPowerBg_.get(); }
    virtual void setSpSummonPowerBg(Sprite* gauge);
    virtual Button* getBtnNakama1() const { return btnNakama1_.get(); }
    virtual void setBtnNakama1(Button* button);
    virtual bool getTimeLimitFlag() const { return timeLimitFlag_; }
    virtual void setTimeLimitFlag(bool flag) { timeLimitFlag_ = flag; }
    virtual bool getLockFlag() const { return lockFlag_; }
    virtual void setLockFlag(bool flag) { lockFlag_ = flag; }

    // --- building and flow (SC_Main.cpp) ---------------------------------------------
    // An actor for chara at the bear's home (isPlayer) or a Ma's home, facing its opponent.
    RefPtr<GO_Chara> createChara(RefChara* chara, bool isPlayer);
    // Starts the next battle of the stage, or ends the stage as won.
    void nextBattle();
    // Stops the frame loop and stamp presses, hides the summon button.
    void lockBattle();
    void unLockBattle();
    // The clock text from the stage clock's remaining whole seconds.
    void updateGameTime();
    // Header title "クマ VS <name>".
    void updateHeaderVs(RefChara* chara);
    // The boss warning banner.
    void showMarning();
    // A call-back step posting text on the speaker's side of the line view.
    RefPtr<FiniteTimeAction> addStampViewMsgAction(const std::string& text, GO_Chara* speaker);
    RefPtr<FiniteTimeAction> addStampViewMsgAction(const std::string& text, GO_Chara* speaker, Color4B color);
    // With chance % the speaker says its line for the event.
    void reActionMsg(ReactionType type, GO_Chara* speaker, int chance);
    // The battle loop, one frame.
    void update(float dt) override;
    // The summon button is shown and lit, so a touch can reach it (the space key and bots ask).
    bool isNakamaButtonLit() const;
    // The stamp buttons a tap would play now (none while the battle is locked); for bots and probes.
    std::vector<Node*> chargedStampButtons() const;

    // --- entrances (SC_MainEntrance.cpp) -----------------------------------------------
    // One battle's entrance for the Ma with that id.
    void gameStart(const std::string& charaId);
    // A tap during the scripted entrance of a Ma met before: straight to where the script
    // ends (the Ma at home, its music, the battle unlocked). False when nothing was skipped.
    bool skipEntrance();

    // --- damage, cure and queries (SC_MainDamage.cpp) -------------------------------------
    void damageToChara(GO_Chara* target, GO_Chara* attacker, int amount, bool knock, bool defence);
    void damageToChara(GO_Chara* target, GO_Chara* attacker, int amount, bool knock);
    void cureToChara(GO_Chara* actor, int amount);
    void showDamage(GO_Chara* actor, int amount, bool critical);
    void showDamage(GO_Chara* actor, int amount);
    // Only b's hit box counts.
    bool isHitGameObject(GameObject* a, GameObject* b) const;
    bool isPlayer(GO_Chara* go) const;
    GO_Chara* getDestGo(GO_Chara* go) const;
    int getCharaDirection(GO_Chara* go) const;
    GO_Chara* getGoFromChara(RefChara* chara) const;

    // --- clear, over, result (SC_MainResult.cpp) -------------------------------------------
    void gameClear();
    void gameOver();
    void saveSCandTweet(const std::string& text);
    void showResult(const std::string& text);

    // --- stamp panel (SC_MainStampUi.cpp) ---------------------------------------------------
    RefPtr<Sprite> createPlayerStampUi(RefChara* chara);
    // Auto stamps of the actor: charge, and fire the first that wants to.
    void doAutoStamp(GO_Chara* actor, float dt);
    // Battle loop step 8: the bear's command stamps charge and their buttons follow.
    void chargePlayerStamps(float dt);
    // The press of the index-th stamp button (touch or key). True when the stamp launched.
    bool pressStamp(int index);

    // --- allies (SC_MainSummon.cpp) -------------------------------------------------------------
    void summonsNakama(GO_Chara* summoner, RefChara* nakama);
    void updateSummonPower();
    void isHitNakama(GO_Chara* nakama, GameObject* object);
    void playerVsNakama(GO_Chara* fighter, GO_Chara* nakama);
    void isRemoveNakama(GO_Chara* nakama);
    GO_Chara* getNakamaGo(const std::string& name) const;
    // Battle loop step 6 (called only when the bear has allies): gauge, button light, redraw.
    void chargePlayerSummon(float dt);
    // Battle loop step 7: the enemy's gauge, and its summon when no ally of it is on the field.
    void chargeEnemySummon(float dt, GO_Chara* enemyNakama);
    // A touch ending on the summon button (the space key too).
    void pressNakamaButton();

    // --- buffs (SC_MainBuff.cpp) ------------------------------------------------------------------
    void addBuff(GO_Chara* target, GO_Chara* source, RefBuff* buff);
    void buff(GO_Chara* actor, float dt);

    // --- for the simulator and tests ----------------------------------------------------------
    Outcome getOutcome() const { return outcome_; }
    const Stats& getStats() const { return stats_; }
    // The press calls this once for every stamp the bear launches.
    void countPlayerStamp(const RefStamp& stamp) { ++stats_.stampsPlayed[stamp.getStampId()]; }

private:
    // Building steps.
    // Decodes what the stage's battles will show (pictures, particle files) before the first frame.
    void preloadAssets();
    // Lays out and renders the texts the stage's battles will show: the header's titles and the
    // lines the characters say that are known ahead (entrances, reactions).
    void prepareTexts();
    // The lines a Ma's entrance and stalemate talk put in the log, with their colours, and the
    // pictures and particle files its entrance shows.
    static std::vector<std::pair<std::string, Color4B>> scriptedLines(const std::string& charaId);
    static std::vector<std::string> scriptedFiles(const std::string& charaId);
    // The buff marks' pictures and particle files, and the buff announcements with their colours.
    static std::vector<std::string> buffMarkFiles();
    static std::vector<std::pair<std::string, Color4B>> buffLines();
    static void addReactionLines(RefChara& chara, std::vector<std::pair<std::string, Color4B>>& out);
    // What a character says when it calls each of its allies.
    static std::vector<std::pair<std::string, Color4B>> summonLines(RefChara& summoner);
    void buildTimers();
    void buildLineView();
    void buildHeader();
    void buildLayers();
    void buildPlayer();
    void buildClock();
    void buildNakamaButton();
    void listenForKeys();
    void listenForSkipTap();
    Node* layer(int tag) const;

    // Battle loop steps.
    void loadSomeGlyphs();
    // Steps 2 and 3: the clock and the end checks; true when the battle has ended.
    bool checkEnd(float dt);
    void chargeEnemyStamps(float dt);
    void thinkEnemy(float dt);
    void launchEnemyStamp(const RefPtr<RefStamp>& stamp);
    void bodyClash();
    void projectileHits(GO_Chara* playerNakama, GO_Chara* enemyNakama);
    void removeDeleted();

    // Entrances.
    void enterPlain();
    void enterScripted(const std::string& id, bool skippable);
    void endEntrance();
    // The battle loop's last step: a Ma that can only be outlasted speaks up now and then.
    void talkInStalemate(float dt);

    // Result steps.
    void rewardStep();
    void coinStep(int index);
    void defeatStep();
    void openingStep();
    void goStory();

    RefPtr<RefChara> refPlayerChara_;
    RefPtr<RefChara> refEnemyChara_;
    RefPtr<GO_Chara> playerGo_;
    RefPtr<GO_Chara> enemyGo_;
    RefPtr<GameHeader> spHeader_;
    RefPtr<Sprite> spStampMenu_;
    RefPtr<Label> txTime_;
    RefPtr<StampLineView> stampLineView_;
    RefPtr<LayerManager> layerManager_;
    std::vector<RefPtr<Texture>> preloaded_;  // held, so a scene change's cleanup keeps them
    std::vector<RefPtr<TextRasterizer::Prepared>> preparedTexts_;
    // Lines a running skill will say, with how far their glyphs are loaded: a few a frame.
    std::deque<std::pair<std::string, size_t>> linesToLoad_;
    std::set<std::string> linesLoaded_;  // a line said again finds its glyphs loaded
    int battleIndex_ = 0;
    std::unique_ptr<GameTimer> gameTimer_;
    std::unique_ptr<GameTimer> gameTimerSecond_;
    RefPtr<Sprite> spSummonPowerBg_;
    RefPtr<Button> btnNakama1_;
    bool timeLimitFlag_ = true;
    bool lockFlag_ = true;

    Node* root_ = nullptr;
    std::string entranceId_;  // the scripted entrance under way, empty when none
    bool entranceSkippable_ = false;
    float stalemateTime_ = 0;  // battle time of the current battle since its last stalemate line
    size_t stalemateLine_ = 0;
    Outcome outcome_ = Outcome::None;
    Stats stats_;
};

}  // namespace bb
