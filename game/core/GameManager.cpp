/*
 * Holds the game's running state in memory (money, the player's bear, the catalogue lists, the
 * current mission and stage) and keeps it in step with the preference store. load has to run
 * before the lists and the bear are used: it reads the money, builds the catalogue, then reads the
 * bear or starts a new game. Stamp counts, enemy counters, clear flags and times have no copy in
 * memory; each question about them goes to the store. Changes that belong together go through a
 * store batch, and when the store reports lost writes, undoLostWrites reads the money and the bear
 * back from it.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/MessageBox.h"
#include "game/core/Lang.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneRegistry.h"
#include "game/core/SoundUtil.h"
#include "game/data/MissionFactory.h"
#include "game/data/RefCharaKind.h"
#include "game/data/StampFactory.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

// Handing out the slot and not the pointer lets the lost-writes listener ask whether a manager
// exists without creating one.
std::unique_ptr<GameManager>& instanceSlot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}

// The throw-away records whose clear flag says the gacha introduction was seen.
constexpr const char* kGachaOpeningMission = "mission_gacha_opening";
constexpr const char* kGachaOpeningStage = "01";
constexpr const char* kHomeLayerName = scenenames::kHome;
// The screens that show money, statuses or stamps a trade changed; after an undone trade they
// are left for a freshly built home. Battles and stories go on.
const std::string_view kTradeScenes[] = {scenenames::kHome,      scenenames::kMenu,  scenenames::kBear,
                                         scenenames::kGachaGirl, scenenames::kGacha, scenenames::kPresent};

// The order matters: the front entry is the mission goDefaultStart opens and isClearOpening asks
// about.
const char* const kMissionIds[] = {"mission01", "mission02", "mission03", "mission04", "mission05"};
const char* const kEventIds[] = {"event01"};
// The Lv10 Madani stands second; it is built from the levelled-Madani prefix below.
// clang-format off
const char* const kEnemyIds[] = {
    "madani", "", "malion", "magamo", "mash", "magicmash", "mandrake", "marimo", "madahoshigame",
    "madazaru", "madalizard", "madamenfukurou", "madagascar", "mamushigusa", "mamushi", "matatabi",
    "mantikan", "mayoerutamashi", "manjusaka", "maskingtape", "mannenhitsu", "mars", "malachitegreen",
    "marigold", "magenta", "marcchagall",
};
// An index into kEnemyIds. An entry added or removed before it moves the slot, so this number has
// to move along.
constexpr int kLevelledMadaniSlot = 1;
constexpr const char* kLevelledMadaniLevel = "10";
const char* const kBearStampIds[] = {
    "stamp_kuma_kee", "stamp_kuma_sha", "stamp_kuma_punch", "stamp_kuma_guard", "stamp_kuma_hiranihirani",
    "stamp_kuma_magokoro", "stamp_kuma_manta", "stamp_kuma_stamp", "stamp_kuma_rolling", "stamp_kuma_shower",
    "stamp_kuma_salmon_missile", "stamp_kuma_shikuzan", "stamp_kuma_tetsuzanko", "stamp_kuma_shockwave",
    "stamp_kuma_coffee", "stamp_kuma_fire",
};
// clang-format on

struct DefaultBear {
    const char* name = "ブルノ";
    const char* img = "chara_kuma.png";
    int hp = 30, atk = 1, def = 1, spd = 1, ma = 1;
    const char* stamps[2] = {"stamp_kuma_kee", "stamp_kuma_punch"};
};

// The five statuses in saved order, with their keys.
struct StatusSlot {
    const char* key;
    RefStatus* (RefChara::*get)() const;
    void (RefChara::*set)(RefPtr<RefStatus>);
};
// saveChara and loadChara both walk this table, so a status is written and read under one key. The
// getter and the setter of a row must belong to the same status.
const StatusSlot kStatusSlots[] = {
    {GameManager::CHARA_MAX_HP, &RefChara::getHp, &RefChara::setHp},
    {GameManager::CHARA_MAX_ATK, &RefChara::getAtk, &RefChara::setAtk},
    {GameManager::CHARA_MAX_DEF, &RefChara::getDef, &RefChara::setDef},
    {GameManager::CHARA_MAX_SPD, &RefChara::getSpd, &RefChara::setSpd},
    {GameManager::CHARA_MAX_MA, &RefChara::getMa, &RefChara::setMa},
};

// The format must hold exactly one %s: CHARA_MAX_HP with chara_kuma gives chara_kuma_max_hp. The
// stamp and enemy counters build their keys here too.
std::string charaKey(const char* format, const std::string& id) { return formatString(format, id.c_str()); }
// Takes the id first, then the slot counted from 0: STAMP_ID with chara_kuma and slot 2 gives
// chara_kuma_stamp_02.
std::string slotKey(const char* format, const std::string& id, int slot) {
    return formatString(format, id.c_str(), slot);
}

// Saturating add. The sum is taken in 64 bits so no delta can wrap around.
int clampedAdd(int value, int delta, int low, int high) {
    // With bounds 0 and 9, 7 + 5 is 12 and comes back as 9, while 2 - 3 is -1 and comes back as 0.
    const int64_t sum = static_cast<int64_t>(value) + delta;
    return static_cast<int>(std::clamp<int64_t>(sum, low, high));
}

}  // namespace

// Creating the manager does not load it. Until load has run, the lists are empty and there is no
// bear.
GameManager* GameManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<GameManager>();
    return slot.get();
}

// Pointers obtained from getInstance before this call dangle afterwards.
void GameManager::destroyInstance() { instanceSlot().reset(); }

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

PreferenceStore& GameManager::store() const { return Services::preferences(); }

// Callers that wrap several saves in a batch, such as startNewGame and harvest, count on this
// flush not committing a part of that batch.
void GameManager::saveInt(const std::string& key, int value) {
    store().setInt(key, value);
    store().flush();
}

void GameManager::saveBool(const std::string& key, bool value) {
    store().setBool(key, value);
    store().flush();
}

void GameManager::saveTime(const char* key) {
    store().setInt64(key, now());
    store().flush();
}

int64_t GameManager::now() const { return Services::clock().now(); }

// --- load --------------------------------------------------------------------------

void GameManager::load() {
    // Set before anything in load can save, so a failed first save of a new game is reported too.
    // The lambda captures no pointer and looks in the slot, so a report that comes after
    // destroyInstance does nothing.
    store().setLostWritesListener([](bool tell) {
        if (const auto& gm = instanceSlot()) gm->undoLostWrites(tell);
    });
    Services::rand48().seed(now());
    gameStatus_ = GameStatus::create();
    loadGameStatus();
    // A save without the two flags starts with music and effects on, because the getters default
    // to true.
    SoundUtil::getInstance()->setBgmVolumeFlag(getBgmVolumeFlag());
    SoundUtil::getInstance()->setSeVolumeFlag(getSeVolumeFlag());
    // Must come before the next steps: the count check walks the stamp list, and a new game resets
    // the counts of the stamps in it.
    buildCatalogue();
    logOutOfRangeStampCounts();
    setRefPlayerChara(loadChara(kBearId));
    // loadChara hands back a bear even when nothing was saved, so a null check would not tell. The
    // image id is what marks a saved record.
    if (playerChara_->getImgId().empty()) startNewGame();
}

void GameManager::buildCatalogue() {
    MissionFactory& missions = *MissionFactory::getInstance();
    MissionList missionList, eventList;
    for (const char* id : kMissionIds) missionList.push_back(missions.createMission(id));
    for (const char* id : kEventIds) eventList.push_back(missions.createMission(id));
    // Before the enemies: the catalogue's malion asks whether the opening is cleared.
    setMissionList(std::move(missionList));
    setEventList(std::move(eventList));

    StampFactory& factory = *StampFactory::getInstance();
    CharaList enemies;
    for (size_t i = 0; i < std::size(kEnemyIds); ++i) {
        // Slot 1 gets the prefix followed by 10; the other slots use their table entry as it
        // stands.
        const std::string id = i == kLevelledMadaniSlot
                                   ? std::string(kMadaniDiffPrefix) + kLevelledMadaniLevel
                                   : std::string(kEnemyIds[i]);
        // An id the factory does not know is logged and left out, so the list holds no null, and
        // the entries after it move up one place. The stamps below are treated the same way.
        if (auto chara = factory.createChara(id)) {
            enemies.push_back(std::move(chara));
        } else {
            logError("load: the character catalogue has no %s", id.c_str());
        }
    }
    setEnemyList(std::move(enemies));

    StampList stamps;
    for (const char* id : kBearStampIds) {
        if (auto stamp = factory.createStamp(id)) {
            stamps.push_back(std::move(stamp));
        } else {
            logError("load: the stamp catalogue has no %s", id);
        }
    }
    setStampList(std::move(stamps));
}

// Like money, a count a damaged or foreign save holds out of range reads as the nearest bound
// (isGetStamp), or a draw onto a negative count would be paid for and leave nothing; the load
// names each such count once.
void GameManager::logOutOfRangeStampCounts() const {
    // Walks the catalogue's stamps, so a count saved for a stamp outside it is not reported. The
    // save itself is left as it is.
    for (const auto& stamp : stampList_) {
        // Read in 64 bits, as isGetStamp does, so a count beyond the range of int is judged and
        // logged by its real value.
        const int64_t saved = store().getInt64(charaKey(STAMP_NUM_ID, stamp->getStampId()), 0);
        if (saved >= 0 && saved <= kStampNumMax) continue;
        // Logs the value the game will work with: a saved 12 is used as 9, a saved -3 as 0.
        logWarn("load: saved count %lld of %s out of range, using %d", static_cast<long long>(saved),
                stamp->getStampId().c_str(), isGetStamp(*stamp));
    }
}

// Neither installs nor saves the bear; startNewGame does both. A starting stamp the factory does
// not know is left out.
RefPtr<RefChara> GameManager::createDefaultBear() {
    const DefaultBear d;
    auto bear = RefCharaBear::create();
    bear->setCharaId(kBearId);
    bear->setName(d.name);
    bear->setDetail("");
    bear->setImgId(d.img);
    bear->setHp(RefStatus::create(d.hp));
    bear->setAtk(RefStatus::create(d.atk));
    bear->setDef(RefStatus::create(d.def));
    bear->setSpd(RefStatus::create(d.spd));
    bear->setMa(RefStatus::create(d.ma));
    for (const char* id : d.stamps) {
        if (auto stamp = StampFactory::getInstance()->createStamp(id)) bear->addCmdStamp(std::move(stamp));
    }
    return bear;
}

// No saved bear: everything a new game starts with, written in one batch so a kill
// leaves either the old (empty) save, which starts a new game again, or the whole new one.
void GameManager::startNewGame() {
    // The bear is put in place first because the batch below reads its stamps and its record from
    // playerChara_.
    setRefPlayerChara(createDefaultBear());
    store().batch([this] {
        // Clearing comes before adding: counts left over in the store go to 0, then the bear's own
        // stamps are raised to 1. The other way round would wipe the stamps just given.
        for (const auto& stamp : stampList_) clearStampNum(*stamp);
        for (const auto& stamp : playerChara_->getCmdStampList()) addStampNum(*stamp, 1);
        saveChara(*playerChara_);
    });
}

// --- characters and stamps ---------------------------------------------------------

void GameManager::saveChara(RefChara& chara) {
    const std::string id = chara.getCharaId();
    store().batch([&] {
        PreferenceStore& s = store();
        s.setString(charaKey(CHARA_IMG_ID, id), chara.getImgId());
        for (const auto& slot : kStatusSlots) {
            // The maximum is what is saved, so the record carries no current value of a status. A
            // missing status is written as 0.
            const RefStatus* status = (chara.*slot.get)();
            s.setInt(charaKey(slot.key, id), status ? status->getMax() : 0);
        }
        // Exactly the list in memory: a slot past its end is cleared, or a stamp the load
        // skipped would leave the one after it standing twice.
        const StampList& stamps = chara.getCmdStampList();
        // Writes at most four stamps. With two in memory, slots 00 and 01 get their ids, and slots
        // 02 and 03 are blanked if an earlier save filled them.
        for (int i = 0; i < kCharaSlots; ++i) {
            const std::string key = slotKey(STAMP_ID, id, i);
            if (static_cast<size_t>(i) < stamps.size()) {
                s.setString(key, stamps[size_t(i)]->getStampId());
            } else if (s.hasKey(key)) {
                s.setString(key, "");
            }
        }
        const CharaList& allies = chara.getNakamaCharaList();
        // Here all four slots are written each time, whether or not the key exists yet, so an ally
        // who left does not come back with the next load.
        for (int i = 0; i < kCharaSlots; ++i) {
            const bool has = static_cast<size_t>(i) < allies.size();
            s.setString(slotKey(NAKAMA_ID, id, i), has ? allies[i]->getCharaId() : "");
        }
    });
    store().flush();
    logInfo("saveChara %s", id.c_str());
}

// Returns a new bear and leaves playerChara_ alone; the caller decides whether to install it. With
// no record under the id, the statuses are 0 and there are no stamps or allies.
RefPtr<RefChara> GameManager::loadChara(const std::string& id) {
    const PreferenceStore& s = store();
    auto chara = RefCharaBear::create();
    chara->setCharaId(id);
    chara->setImgId(s.getString(charaKey(CHARA_IMG_ID, id), ""));
    for (const auto& slot : kStatusSlots) {
        const std::string key = charaKey(slot.key, id);
        const int saved = s.getInt(key, 0);
        // A saved -5 becomes 0, and a value above RefStatus::kLimit becomes that limit. The store
        // keeps the old number until the next saveChara.
        const int value = std::clamp(saved, 0, RefStatus::kLimit);
        if (value != saved)
            logWarn("loadChara %s: %s %d out of range, using %d", id.c_str(), key.c_str(), saved, value);
        ((*chara).*slot.set)(RefStatus::create(value));
    }
    StampFactory& factory = *StampFactory::getInstance();
    for (int i = 0; i < kCharaSlots; ++i) {
        const std::string stampId = s.getString(slotKey(STAMP_ID, id, i), "");
        // A blank slot is normal, so it is passed over without a warning, unlike an id the factory
        // does not know.
        if (stampId.empty()) continue;
        if (auto stamp = factory.createStamp(stampId)) {
            // Gaps close on loading: stamps saved in slots 00 and 02 become the first and second
            // in memory, and the next saveChara writes them to 00 and 01.
            chara->addCmdStamp(std::move(stamp));
        } else {
            logWarn("loadChara %s: unknown stamp %s in slot %d skipped", id.c_str(), stampId.c_str(), i);
        }
    }
    for (int i = 0; i < kCharaSlots; ++i) {
        const std::string allyId = s.getString(slotKey(NAKAMA_ID, id, i), "");
        if (allyId.empty()) continue;
        // The record holds no more than an ally's id. The ally is built anew by the factory, so
        // changes made to it in memory do not outlast a load.
        if (auto ally = factory.createChara(allyId)) {
            chara->getNakamaCharaList().push_back(std::move(ally));
        } else {
            logWarn("loadChara %s: unknown ally %s in slot %d skipped", id.c_str(), allyId.c_str(), i);
        }
    }
    logInfo("loadChara %s", id.c_str());
    return chara;
}

void GameManager::saveKuma() {
    // Does nothing before load has set a bear.
    if (playerChara_) saveChara(*playerChara_);
}

// Despite the name this returns a count, not a yes or no. It reads the store on each call, so
// undoLostWrites has no stamp count to refresh.
int GameManager::isGetStamp(const RefStamp& stamp) const {
    const int64_t saved = store().getInt64(charaKey(STAMP_NUM_ID, stamp.getStampId()), 0);
    return static_cast<int>(std::clamp<int64_t>(saved, 0, kStampNumMax));
}

// Starts from the bounded count, not the raw one: with -3 in the save, adding 1 gives 1, and with
// 12 in the save, taking 1 away gives 8.
void GameManager::addStampNum(const RefStamp& stamp, int delta) {
    saveInt(charaKey(STAMP_NUM_ID, stamp.getStampId()),
            clampedAdd(isGetStamp(stamp), delta, 0, kStampNumMax));
}

void GameManager::clearStampNum(const RefStamp& stamp) {
    saveInt(charaKey(STAMP_NUM_ID, stamp.getStampId()), 0);
}

int GameManager::loadCounter(const char* format, const std::string& id) const {
    return store().getInt(charaKey(format, id), 0);
}

// The Ma counters have no bound of their own; only the integer's range stops them.
void GameManager::addCounter(const char* format, const std::string& id, int delta) {
    // At INT_MAX a further 1 changes nothing, and a negative delta may take the counter below 0.
    saveInt(charaKey(format, id), clampedAdd(loadCounter(format, id), delta, INT_MIN, INT_MAX));
}

// The three pairs of counter methods differ in the key format alone, so one character has three
// independent counts.
int GameManager::getEnemyInfo(const RefChara& chara) const {
    return loadCounter(ENEMY_NUM_ID, chara.getCharaId());
}
void GameManager::addEnemyInfo(const RefChara& chara, int delta) {
    addCounter(ENEMY_NUM_ID, chara.getCharaId(), delta);
}
int GameManager::getEnemySummonCnt(const RefChara& chara) const {
    return loadCounter(ENEMY_SUMMON_NUM_ID, chara.getCharaId());
}
void GameManager::addEnemySummonCnt(const RefChara& chara, int delta) {
    addCounter(ENEMY_SUMMON_NUM_ID, chara.getCharaId(), delta);
}
int GameManager::getEnemyMeetCnt(const RefChara& chara) const {
    return loadCounter(ENEMY_MEET_NUM_ID, chara.getCharaId());
}
void GameManager::addEnemyMeetCnt(const RefChara& chara, int delta) {
    addCounter(ENEMY_MEET_NUM_ID, chara.getCharaId(), delta);
}

void GameManager::goGachaScene(Node* header, RefGacha* gacha) {
    if (!gacha) {
        logError("goGachaScene: no gacha");
        return;
    }
    // The gacha scene draws and saves the stamp as it is built: the same commit as the charge.
    RefPtr<Scene> scene;
    // The batch runs the lambda before it returns, which is why scene can be captured by reference
    // and tested right after.
    saveTogether([&] {
        scene = SceneRegistry::create(scenenames::kGacha, {.gacha = gacha});
        // The charge depends on the scene having been made, so a missing scene costs nothing.
        if (scene) addMoney(-gacha->getCostMonety(), header);
    });
    if (!scene) {
        logWarn("goGachaScene: no scene SC_Gacha registered, staying");
        return;
    }
    // The swap comes after the batch, so it is not part of the saved trade.
    Director::getInstance()->replaceScene(scene);
}

// Groups the writes to the store and nothing else. If they are lost, the values in memory are put
// right by undoLostWrites.
void GameManager::saveTogether(const std::function<void()>& fn) { store().batch(fn); }

void GameManager::undoLostWrites(bool tell) {
    // Comes first, so that a home screen built at the end shows the restored money. It also drops
    // the count of falling coins.
    loadGameStatus();
    // A new game whose first save was lost keeps its bear in memory: there is none to go back to.
    if (!store().getString(charaKey(CHARA_IMG_ID, kBearId), "").empty())
        setRefPlayerChara(loadChara(kBearId));
    if (tell) MessageBox::show(tr(kSaveLostText), tr(kSaveLostTitle));
    const Scene* scene = Director::getInstance()->getRunningScene();
    // Both branches yield a temporary list, which the const reference keeps alive to the end of
    // the method. With no running scene it is empty, and no screen is replaced.
    const auto& children = scene ? scene->getChildren() : std::vector<RefPtr<Node>>{};
    // The second child is the scene's own layer, as in doRunningHome; its name tells which screen
    // is showing.
    const std::string layer = children.size() >= 2 ? children[1]->getName() : "";
    const bool showsTrades =
        std::find(std::begin(kTradeScenes), std::end(kTradeScenes), layer) != std::end(kTradeScenes);
    // Home is in the list as well, so a running home is rebuilt too and does not go on showing
    // undone amounts.
    if (showsTrades) SceneRegistry::replaceRunning(kHomeLayerName);
}

// --- money and settings ----------------------------------------------------------

// A damaged or foreign save may hold any number; the game never shows or spends one out of range.
void GameManager::loadGameStatus() {
    const int saved = store().getInt(GAME_STATUS_MONEY, 0);
    // A saved -5 is used as 0 and 1200000 as 999999. Only memory is corrected here; the store
    // follows at the next saveGameStatus.
    const int money = std::clamp(saved, 0, kMoneyMax);
    if (money != saved) logWarn("load: saved money %d out of range, using %d", saved, money);
    setMoney(money);
    fallingCoins_ = 0;  // the save is what counts now; a coin that lands later pays and saves
}

void GameManager::saveGameStatus() {
    // With 100 in memory and 5 coins falling, 105 is saved.
    saveInt(GAME_STATUS_MONEY, clampedAdd(getMoney(), fallingCoins_, 0, kMoneyMax));
}

void GameManager::harvest(int coins) {
    // Clock and coins must share one commit. Coins saved without the clock would be earned a
    // second time, and a clock saved without the coins would lose them.
    saveTogether([&] {
        saveAppTime();  // idle income restarts from now
        // Adds to coins still falling from an earlier harvest; a negative number counts as none.
        // With 100 in memory, a harvest of 5 saves 105 while memory stays at 100 until coins land.
        fallingCoins_ += std::max(0, coins);
        saveGameStatus();
    });
}

void GameManager::landCoin(Node* header) {
    // With no coin counted as falling, the save does not include this one, so it is paid and saved
    // like other money.
    if (fallingCoins_ == 0) {
        addMoney(1, header);
        return;
    }
    // One coin moves from the falling count into the money, so their sum, which is what was saved,
    // stays the same and no write is needed. After 3 of 5 coins on top of 100, memory holds 103, 2
    // are falling and the save still says 105.
    --fallingCoins_;
    setMoney(clampedAdd(getMoney(), 1, 0, kMoneyMax));
    showMoneyOn(header);
}

// Needs no save either, since saveGameStatus already counted these coins. The count is reset after
// the sum, or they would be lost from memory.
void GameManager::landFallingCoins() {
    setMoney(clampedAdd(getMoney(), fallingCoins_, 0, kMoneyMax));
    fallingCoins_ = 0;
}

void GameManager::addMoney(int delta, Node* header) {
    // Memory changes first because saveGameStatus reads it. With 100 in memory and 5 coins
    // falling, a delta of -30 leaves 70 in memory and 75 in the save.
    setMoney(clampedAdd(getMoney(), delta, 0, kMoneyMax));
    saveGameStatus();
    showMoneyOn(header);
}

void GameManager::showMoneyOn(Node* header) const {
    // A null header, or a node that is not a GameHeader, fails the cast and is ignored, so callers
    // may pass either.
    if (auto* bar = dynamic_cast<GameHeader*>(header)) bar->showMoney(getMoney());
}

bool GameManager::getBgmVolumeFlag() const { return store().getBool(BGM_VOLUME_FLAG, true); }
// Saves the flag and no more; SoundUtil is not told here. load passes it on at the next launch.
void GameManager::setBgmVolumeFlag(bool flag) { saveBool(BGM_VOLUME_FLAG, flag); }
bool GameManager::getSeVolumeFlag() const { return store().getBool(SE_VOLUME_FLAG, true); }
void GameManager::setSeVolumeFlag(bool flag) { saveBool(SE_VOLUME_FLAG, flag); }
std::string GameManager::getLanguage() const { return store().getString(LANGUAGE, ""); }
void GameManager::setLanguage(const std::string& code) {
    store().setString(LANGUAGE, code);
    store().flush();
}

// --- progress ----------------------------------------------------------------------

void GameManager::setStageClear(const RefMission& mission, const RefStage& stage, bool clear) {
    // The flag is written for false as well, so a clear can be taken back. Stage 01 of mission01
    // has the key mission_mission01_stage_01_clear.
    saveBool(formatString(MISSION_STAGE_CLEAR, mission.getId().c_str(), stage.getId().c_str()), clear);
}

bool GameManager::isStageClear(const RefMission& mission, const RefStage& stage) const {
    return isStageClear(mission.getId(), stage.getId());
}

// Works from bare ids, so isGachaOpening can ask about a mission that is not in missionList_.
bool GameManager::isStageClear(const std::string& missionId, const std::string& stageId) const {
    return store().getBool(formatString(MISSION_STAGE_CLEAR, missionId.c_str(), stageId.c_str()), false);
}

// Times are whole seconds in 64 bits; a save written with 32-bit times reads the same.
void GameManager::saveAppTime() { saveTime(APP_SAVE_TIME); }
// With no time saved the answer is the present moment, so calcMoneyOfSave finds no elapsed time
// and pays nothing.
int64_t GameManager::getSaveAppTime() const { return store().getInt64(APP_SAVE_TIME, now()); }
void GameManager::saveAdReward() { saveTime(APP_REWARD_TIME); }
int64_t GameManager::getAdRewardTime() const { return store().getInt64(APP_REWARD_TIME, now()); }

int GameManager::calcMoneyOfSave(int64_t savedTime, int divisor) const {
    const int64_t elapsed = now() - savedTime;
    if (elapsed <= 0) return 0;
    // Caught before the division below, which a divisor of 0 would break.
    if (divisor <= 0) {
        logWarn("calcMoneyOfSave: divisor %d, no income", divisor);
        return 0;
    }
    // Both divisions drop the remainder: 125 seconds make 12 units, and a divisor of 5 turns those
    // into 2.
    return static_cast<int>(elapsed / 10 / divisor);
}

void GameManager::saveTopic(const std::string& topicId) {
    saveBool(formatString(TOPIC_SHOWED_ID, topicId.c_str()), true);
}

bool GameManager::isShowedTopic(const std::string& topicId) const {
    return store().getBool(formatString(TOPIC_SHOWED_ID, topicId.c_str()), false);
}

void GameManager::saveShowedBearHelp() { saveBool(SHOW_HELP_BEAR, true); }

bool GameManager::isShowedBearHelp() const { return store().getBool(SHOW_HELP_BEAR, false); }

// Changes nothing itself. A code goes on being accepted until usedAuthPasscode marks it.
bool GameManager::isAuthPasscode(const std::string& entered, const std::string& expected) const {
    // An empty code would otherwise match an unset expected code.
    if (entered.empty() || expected.empty()) return false;
    // The used mark is looked up under the entered code, so a redeemed code is refused even when
    // it equals the expected one.
    if (store().getBool(formatString(PASSCODE_ID, entered.c_str()), false)) return false;
    return entered == expected;
}

void GameManager::usedAuthPasscode(const std::string& entered) {
    saveBool(formatString(PASSCODE_ID, entered.c_str()), true);
}

// --- menu scene parts ------------------------------------------------------------

RefPtr<GameHeader> GameManager::setupHeader(const std::string& title) const {
    auto header = GameHeader::create();
    header->getTxTitle()->setString(tr(title));
    // Shows the money in memory, without coins still falling. The text is set once; later changes
    // reach the bar through showMoneyOn.
    header->getTxMoney()->setString(formatString("%d", getMoney()));
    return header;
}

RefPtr<Button> GameManager::createBackButton() const {
    return Utils::createButton("btn_back.png", "", "", 40, {320, 50});
}

// --- where the player stands ---------------------------------------------------------

bool GameManager::doRunningHome() const {
    const Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    const auto& children = scene->getChildren();
    // Child 0 is the scene's default camera; the scene's own layer follows it.
    return children.size() >= 2 && children[1]->getName() == kHomeLayerName;
}

bool GameManager::isClearOpening() const {
    // Answers false while the list is empty, for example before buildCatalogue has set it.
    if (missionList_.empty()) return false;
    const auto& first = *missionList_.front();
    const StageList stages = first.getStageList();
    // The opening counts as cleared with the second stage of the first mission. A mission with
    // fewer than two stages never counts.
    return stages.size() >= 2 && isStageClear(first, *stages[1]);
}

// True once the introduction has been seen, not while it is running.
bool GameManager::isGachaOpening() const { return isStageClear(kGachaOpeningMission, kGachaOpeningStage); }

void GameManager::goDefaultStart() {
    if (isClearOpening()) {
        SceneRegistry::replaceRunning(scenenames::kTitle);
        return;
    }
    // Both clocks restart each time the game begins with the opening uncleared, so time that
    // passed before is not counted.
    saveAppTime();
    saveAdReward();
    // front on an empty list is undefined, so both lists are checked before they are used below.
    if (missionList_.empty() || missionList_.front()->getStageList().empty()) {
        logError("goDefaultStart: no first mission to open");
        return;
    }
    // The stage is taken from the mission just set, so this order is fixed. All three values are
    // in place before the story scene is opened, because they tell the story player what to show.
    setMission(missionList_.front());
    setStage(mission_->getStageList().front());
    setMissionState(MissionStatus::Opening);
    SceneRegistry::replaceRunning(scenenames::kStory);
}

}  // namespace bb
