#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "game/battle/GameStatus.h"
#include "game/data/RefChara.h"
#include "game/data/RefGacha.h"
#include "game/data/RefMission.h"
#include "game/data/RefStage.h"
#include "game/stamps/RefStamp.h"

namespace bb {

class Button;
class GameHeader;
class Node;
class PreferenceStore;

// What the story player shows for the current stage.
enum class MissionStatus : int {
    Opening = 0,    // before the stage: its opening story, then the battle
    Cleared = 1,    // the stage was just won: its ending story
    Lost = 2,       // the stage was lost or abandoned: no story
    StoryOnly = 3,  // a stand-alone story on a throw-away stage
};

// The game's state between scenes and the only user of the preference store. Every
// saving operation writes and flushes at once; nothing is saved in bulk.
class GameManager {
public:
    // Saved keys. Those with %s / %02d are filled with ids and slot numbers.
    static constexpr const char* GAME_STATUS_MONEY = "game_status_money";
    static constexpr const char* BGM_VOLUME_FLAG = "bgmVolumeFlag";
    static constexpr const char* SE_VOLUME_FLAG = "seVolumeFlag";
    // The language picked in the settings dialog; progress never depends on it.
    static constexpr const char* LANGUAGE = "language";
    static constexpr const char* CHARA_IMG_ID = "%s_img_id";
    static constexpr const char* CHARA_MAX_HP = "%s_max_hp";
    static constexpr const char* CHARA_MAX_ATK = "%s_max_atk";
    static constexpr const char* CHARA_MAX_DEF = "%s_max_def";
    static constexpr const char* CHARA_MAX_SPD = "%s_max_spd";
    static constexpr const char* CHARA_MAX_MA = "%s_max_ma";
    static constexpr const char* STAMP_ID = "%s_stamp_%02d";
    static constexpr const char* NAKAMA_ID = "%s_nakama_%02d";
    static constexpr const char* STAMP_NUM_ID = "stamp_%s_num";
    static constexpr const char* ENEMY_NUM_ID = "enemy_%s_num";
    static constexpr const char* ENEMY_SUMMON_NUM_ID = "enemy_summon_%s_num";
    static constexpr const char* ENEMY_MEET_NUM_ID = "enemy_meet_%s_num";
    static constexpr const char* MISSION_STAGE_CLEAR = "mission_%s_stage_%s_clear";
    static constexpr const char* APP_SAVE_TIME = "saveAppTime";
    static constexpr const char* APP_REWARD_TIME = "saveRewardTime";
    static constexpr const char* TOPIC_SHOWED_ID = "topic_showed_%s_id";
    static constexpr const char* SHOW_HELP_BEAR = "show_help_bear";
    static constexpr const char* PASSCODE_ID = "passcode_%s";

    static constexpr int kMoneyMax = 999999;
    static constexpr int kStampNumMax = 9;
    // Command-stamp and ally slots kept in a character record.
    static constexpr int kCharaSlots = 4;
    static constexpr const char* kBearId = "chara_kuma";
    // Told once when changes could not be saved and were undone.
    static constexpr const char* kSaveLostTitle = "セーブできません";
    static constexpr const char* kSaveLostText =
        "セーブできなかったクマ…\nいまのは なかったことに したクマ。\nディスクの空きを "
        "たしかめてほしいクマ！";

    static GameManager* getInstance();
    // Drops the instance so the next getInstance starts fresh (tests).
    static void destroyInstance();

    GameManager();
    virtual ~GameManager();

    // --- properties -------------------------------------------------------------
    virtual GameStatus* getGameStatus() const { return gameStatus_.get(); }
    virtual MissionList getMissionList() const { return missionList_; }
    virtual void setMissionList(MissionList list) { missionList_ = std::move(list); }
    virtual RefMission* getMission() const { return mission_.get(); }
    virtual void setMission(RefPtr<RefMission> mission) { mission_ = std::move(mission); }
    virtual RefStage* getStage() const { return stage_.get(); }
    virtual void setStage(RefPtr<RefStage> stage) { stage_ = std::move(stage); }
    virtual MissionStatus getMissionState() const { return missionState_; }
    virtual void setMissionState(MissionStatus state) { missionState_ = state; }
    virtual CharaList getEnemyList() const { return enemyList_; }
    virtual void setEnemyList(CharaList list) { enemyList_ = std::move(list); }
    virtual StampList getStampList() const { return stampList_; }
    virtual void setStampList(StampList list) { stampList_ = std::move(list); }
    virtual MissionList getEventList() const { return eventList_; }
    virtual void setEventList(MissionList list) { eventList_ = std::move(list); }
    virtual RefChara* getRefPlayerChara() const { return playerChara_.get(); }
    virtual void setRefPlayerChara(RefPtr<RefChara> chara) { playerChara_ = std::move(chara); }
    // Memory only; addMoney also saves.
    virtual int getMoney() const { return money_; }
    virtual void setMoney(int money) { money_ = money; }
    // Set by the title scene when it hands over to home; memory only.
    virtual bool getFromTitle() const { return fromTitle_; }
    virtual void setFromTitle(bool fromTitle) { fromTitle_ = fromTitle; }

    // Builds the catalogue lists and the player's bear from the save (a new game when
    // there is none). Called once at launch.
    void load();
    // The bear of a new game, not yet saved.
    static RefPtr<RefChara> createDefaultBear();

    // --- characters and stamps ------------------------------------------------------
    // Writes the whole record in one store batch, so a kill never leaves half of it.
    void saveChara(RefChara& chara);
    // A bear record from the save; slots naming unknown stamps or allies are skipped.
    RefPtr<RefChara> loadChara(const std::string& id);
    void saveKuma();
    // Copies owned (0 = not owned), 0 … 9 whatever the save holds.
    int isGetStamp(const RefStamp& stamp) const;
    // owned := clamp(owned + delta, 0, 9), saved.
    void addStampNum(const RefStamp& stamp, int delta);
    void clearStampNum(const RefStamp& stamp);
    int getEnemyInfo(const RefChara& chara) const;
    void addEnemyInfo(const RefChara& chara, int delta);
    int getEnemySummonCnt(const RefChara& chara) const;
    void addEnemySummonCnt(const RefChara& chara, int delta);
    int getEnemyMeetCnt(const RefChara& chara) const;
    void addEnemyMeetCnt(const RefChara& chara, int delta);
    // Charges the draw and opens the gacha scene for it; the charge and the drawn stamp are
    // saved together.
    void goGachaScene(Node* header, RefGacha* gacha);
    // The saves made inside fn are committed together: a kill keeps all of them or none. For
    // trades, so money is never paid without the goods or the goods given without the money.
    void saveTogether(const std::function<void()>& fn);
    // The store could not write some changes and went back to what the disk holds: money and the
    // bear follow it, a screen that may show an undone trade gives way to home, and (when tell)
    // the player hears that the game could not be saved.
    void undoLostWrites(bool tell);

    // --- money and settings -------------------------------------------------------
    void loadGameStatus();
    void saveGameStatus();
    // money := clamp(money + delta, 0, 999999), saved. A given header shows the new
    // amount and pulses it.
    void addMoney(int delta, Node* header = nullptr);
    // A harvest: `coins` coins start falling. They are saved now, with the restarted idle clock,
    // in one commit; each one joins the money in memory (and on a given header) when it lands
    // (landCoin). Until then a save of the money counts the falling coins too, so a killed game
    // keeps every coin the player saw land, and the harvest never writes once per coin.
    void harvest(int coins);
    void landCoin(Node* header = nullptr);
    // The coins still falling join the money at once (their scene is going away).
    void landFallingCoins();
    bool getBgmVolumeFlag() const;
    void setBgmVolumeFlag(bool flag);
    bool getSeVolumeFlag() const;
    void setSeVolumeFlag(bool flag);
    // "" until the player picks one.
    std::string getLanguage() const;
    void setLanguage(const std::string& code);

    // --- progress ---------------------------------------------------------------
    void setStageClear(const RefMission& mission, const RefStage& stage, bool clear);
    bool isStageClear(const RefMission& mission, const RefStage& stage) const;
    void saveAppTime();
    int64_t getSaveAppTime() const;
    void saveAdReward();
    int64_t getAdRewardTime() const;
    // Idle income: one unit per full ten seconds since savedTime, divided by divisor;
    // 0 when the clock has not moved forward.
    int calcMoneyOfSave(int64_t savedTime, int divisor) const;
    void saveTopic(const std::string& topicId);
    bool isShowedTopic(const std::string& topicId) const;
    void saveShowedBearHelp();
    bool isShowedBearHelp() const;
    // True when entered equals expected exactly and was not redeemed before. An empty
    // code never matches.
    bool isAuthPasscode(const std::string& entered, const std::string& expected) const;
    void usedAuthPasscode(const std::string& entered);

    // --- menu scene parts ------------------------------------------------------------
    // A header bar with the title and the current money; the scene adds it.
    RefPtr<GameHeader> setupHeader(const std::string& title) const;
    // The "back" button at the bottom centre; the scene attaches its handler.
    RefPtr<Button> createBackButton() const;

    // --- where the player stands --------------------------------------------------
    // True when the running scene's layer (its second child) is the home screen.
    bool doRunningHome() const;
    // The title once the opening is cleared, else the opening story of the first stage.
    void goDefaultStart();
    bool isClearOpening() const;
    bool isGachaOpening() const;

private:
    // A given header (a GameHeader) shows the money in memory.
    void showMoneyOn(Node* header) const;
    PreferenceStore& store() const;
    void saveInt(const std::string& key, int value);
    void saveBool(const std::string& key, bool value);
    void saveTime(const char* key);
    int64_t now() const;
    bool isStageClear(const std::string& missionId, const std::string& stageId) const;
    int loadCounter(const char* format, const std::string& id) const;
    void addCounter(const char* format, const std::string& id, int delta);
    void buildCatalogue();
    void logOutOfRangeStampCounts() const;
    void startNewGame();

    RefPtr<GameStatus> gameStatus_;
    MissionList missionList_;
    RefPtr<RefMission> mission_;
    RefPtr<RefStage> stage_;
    MissionStatus missionState_ = MissionStatus::Opening;
    CharaList enemyList_;
    StampList stampList_;
    MissionList eventList_;
    RefPtr<RefChara> playerChara_;
    int money_ = 0;
    int fallingCoins_ = 0;  // harvested and saved, not yet in money_
    bool fromTitle_ = false;
};

}  // namespace bb
