#include "game/core/GameManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Services.h"
#include "game/core/SceneRegistry.h"

namespace bb {
namespace {

std::unique_ptr<GameManager>& instanceSlot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}

// The throw-away records whose clear flag says the gacha introduction was seen.
constexpr const char* kGachaOpeningMission = "mission_gacha_opening";
constexpr const char* kGachaOpeningStage = "01";
constexpr const char* kHomeLayerName = "SC_Home";

// Saturating add. The sum is taken in 64 bits so no delta can wrap around.
int clampedAdd(int value, int delta, int low, int high) {
    const int64_t sum = static_cast<int64_t>(value) + delta;
    return static_cast<int>(std::clamp<int64_t>(sum, low, high));
}

}  // namespace

GameManager* GameManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<GameManager>();
    return slot.get();
}

void GameManager::destroyInstance() { instanceSlot().reset(); }

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

PreferenceStore& GameManager::store() const { return Services::preferences(); }

void GameManager::saveInt(const std::string& key, int value) {
    store().setInt(key, value);
    store().flush();
}

void GameManager::saveBool(const std::string& key, bool value) {
    store().setBool(key, value);
    store().flush();
}

int64_t GameManager::now() const { return Services::clock().now(); }

// --- money and settings ----------------------------------------------------------

void GameManager::loadGameStatus() { setMoney(store().getInt(GAME_STATUS_MONEY, 0)); }

void GameManager::saveGameStatus() { saveInt(GAME_STATUS_MONEY, getMoney()); }

void GameManager::addMoney(int delta, Node* header) {
    setMoney(clampedAdd(getMoney(), delta, 0, kMoneyMax));
    saveGameStatus();
    (void)header;
}

bool GameManager::getBgmVolumeFlag() const { return store().getBool(BGM_VOLUME_FLAG, true); }
void GameManager::setBgmVolumeFlag(bool flag) { saveBool(BGM_VOLUME_FLAG, flag); }
bool GameManager::getSeVolumeFlag() const { return store().getBool(SE_VOLUME_FLAG, true); }
void GameManager::setSeVolumeFlag(bool flag) { saveBool(SE_VOLUME_FLAG, flag); }

// --- progress ----------------------------------------------------------------------

void GameManager::setStageClear(const RefMission& mission, const RefStage& stage, bool clear) {
    saveBool(formatString(MISSION_STAGE_CLEAR, mission.getId().c_str(), stage.getId().c_str()), clear);
}

bool GameManager::isStageClear(const RefMission& mission, const RefStage& stage) const {
    return isStageClear(mission.getId(), stage.getId());
}

bool GameManager::isStageClear(const std::string& missionId, const std::string& stageId) const {
    return store().getBool(formatString(MISSION_STAGE_CLEAR, missionId.c_str(), stageId.c_str()), false);
}

void GameManager::saveAppTime() { saveInt(APP_SAVE_TIME, static_cast<int>(now())); }

int64_t GameManager::getSaveAppTime() const { return store().getInt(APP_SAVE_TIME, static_cast<int>(now())); }

void GameManager::saveAdReward() { saveInt(APP_REWARD_TIME, static_cast<int>(now())); }

int64_t GameManager::getAdRewardTime() const {
    return store().getInt(APP_REWARD_TIME, static_cast<int>(now()));
}

int GameManager::calcMoneyOfSave(int64_t savedTime, int divisor) const {
    const int64_t elapsed = now() - savedTime;
    if (elapsed <= 0) return 0;
    if (divisor <= 0) {
        logWarn("calcMoneyOfSave: divisor %d, no income", divisor);
        return 0;
    }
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

bool GameManager::isAuthPasscode(const std::string& entered, const std::string& expected) const {
    // An empty code would otherwise match an unset expected code.
    if (entered.empty() || expected.empty()) return false;
    if (store().getBool(formatString(PASSCODE_ID, entered.c_str()), false)) return false;
    return entered == expected;
}

void GameManager::usedAuthPasscode(const std::string& entered) {
    saveBool(formatString(PASSCODE_ID, entered.c_str()), true);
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
    if (missionList_.empty()) return false;
    const auto& first = *missionList_.front();
    const StageList stages = first.getStageList();
    return stages.size() >= 2 && isStageClear(first, *stages[1]);
}

bool GameManager::isGachaOpening() const { return isStageClear(kGachaOpeningMission, kGachaOpeningStage); }

void GameManager::goDefaultStart() {
    if (isClearOpening()) {
        replaceScene("SC_Title");
        return;
    }
    saveAppTime();
    saveAdReward();
    if (missionList_.empty() || missionList_.front()->getStageList().empty()) {
        logError("goDefaultStart: no first mission to open");
        return;
    }
    setMission(missionList_.front());
    setStage(mission_->getStageList().front());
    setMissionState(MissionStatus::Opening);
    replaceScene("SC_Story");
}

void GameManager::replaceScene(const std::string& name, Ref* arg) const {
    auto scene = SceneRegistry::create(name, arg);
    if (!scene) {
        logWarn("replaceScene: no scene %s registered, staying", name.c_str());
        return;
    }
    Director::getInstance()->replaceScene(scene);
}

}  // namespace bb
