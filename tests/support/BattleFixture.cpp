/*
 * Runs real battle scenes frame by frame for a test. SetUp puts the test doubles behind Services
 * and loads the game, startBattle hands a made-up stage to GameManager and runs its scene on the
 * Director, and the stepping helpers advance time in fixed frames. The battle is looked up from
 * the running scene on each call, so no pointer to it can go stale here.
 */
#include "support/BattleFixture.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "game/battle/GO_Chara.h"
#include "game/core/GameManager.h"
#include "game/core/SoundUtil.h"
#include "game/data/RefBattle.h"

namespace bb::test {

void BattleFixture::SetUp() {
    Services::setPreferences(store);
    Services::setClock(std::make_shared<StoppedClock>());
    Services::setUniform(uniform);
    Services::setAudio(audio);
    // Loaded after the doubles are set, so that whatever the load takes from Services comes from
    // them.
    GameManager::getInstance()->load();
}

void BattleFixture::TearDown() { Director::destroyInstance(); }

SC_Main* BattleFixture::startBattle(const std::vector<std::string>& ma, int timeLimit,
                                    const std::string& missionId, const std::string& stageId) {
    GameManager* gm = GameManager::getInstance();
    RefPtr<RefMission> mission;
    for (const auto& m : gm->getMissionList()) {
        if (m->getId() == missionId) mission = m;
    }
    EXPECT_TRUE(mission) << missionId;
    auto stage = RefStage::create();
    stage->setId(stageId);
    stage->setTimeLimit(timeLimit);
    BattleList battles;
    for (const auto& id : ma) {
        auto b = RefBattle::create();
        b->setCharaId(id);
        battles.push_back(b);
    }
    stage->setBattleList(battles);
    gm->setMission(mission);
    gm->setStage(stage);
    gm->setMissionState(MissionStatus::Opening);
    // Mission, stage and state are set before the scene is created.
    Director::getInstance()->runWithScene(SC_Main::createScene(""));
    Director::getInstance()->step(kFrame);
    return battle();
}

void BattleFixture::run(float seconds) {
    // Rounds to the nearest frame: 0.5 s gives 30, while 0.001 s rounds to 0 and is raised to 1.
    const int frames = std::max(1, int(seconds / kFrame + 0.5f));
    for (int i = 0; i < frames; ++i) Director::getInstance()->step(kFrame);
}

bool BattleFixture::runUntilUnlocked(float limit) {
    for (float t = 0; t < limit; t += kFrame) {
        // Checked before stepping, so an already unlocked battle returns without running a frame.
        // The limit counts game time, not real time.
        if (battle() && !battle()->getLockFlag()) return true;
        Director::getInstance()->step(kFrame);
    }
    return false;
}

SC_Main* BattleFixture::battle() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // Looks at direct children of the scene only.
    for (const auto& child : scene->getChildren()) {
        if (auto* main = dynamic_cast<SC_Main*>(child.get())) return main;
    }
    return nullptr;
}

void BattleFixture::clearOpening() {
    GameManager* gm = GameManager::getInstance();
    const auto first = gm->getMissionList().front();
    // Index 1 needs the first mission to have at least two stages.
    gm->setStageClear(*first, *first->getStageList()[1], true);
}

void BattleFixture::quietEnemy() {
    RefChara* chara = ma()->getRefChara();
    for (auto* list : {&chara->getCmdStampList(), &chara->getAutoStampList()}) {
        for (auto& stamp : *list) {
            // A huge limit with the time at 0 keeps both command and automatic stamps from
            // charging during a test.
            stamp->getTimer()->setLimitTimer(1e6f);
            stamp->getTimer()->setTime(0);
        }
    }
}

}  // namespace bb::test

namespace bb::test {

int BattleFixture::effectCount(const std::string& file) const {
    const auto files = audio->effectFiles();
    return int(std::count(files.begin(), files.end(), file));
}

int BattleFixture::countLabels(Node* node, const std::string& text) {
    if (!node) return 0;
    int count = 0;
    // The node itself counts too, before its children are searched.
    if (auto* label = dynamic_cast<Label*>(node); label && label->getString() == text) ++count;
    for (const auto& child : node->getChildren()) count += countLabels(child.get(), text);
    return count;
}

}  // namespace bb::test
