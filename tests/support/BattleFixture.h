#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Clock.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Random.h"
#include "game/battle/SC_Main.h"
#include "support/RecordingAudioEngine.h"

namespace bb::test {

// Uniform draws a test decides: queued values first, then a fixed fallback.
class ScriptedUniform : public UniformSource {
public:
    uint32_t next() override {
        ++draws;
        if (queue.empty()) return fallback;
        const uint32_t value = queue.front();
        queue.pop_front();
        return value;
    }
    std::deque<uint32_t> queue;
    // 99: no critical (99 % 10), nothing added at the end (99 % 3) and no reaction line (99 % 100 >= 30).
    uint32_t fallback = 99;
    int draws = 0;
};

class StoppedClock : public Clock {
public:
    int64_t now() const override { return 1'700'000'000; }
};

// A battle scene on a running director over an in-memory save, with a stopped clock and a
// scripted uniform source. Stages are made up for the test: a list of Ma ids and a time limit.
class BattleFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Starts a battle of a stage with those Ma (the current mission stays the first one
    // unless missionId names another) and runs the first frame.
    SC_Main* startBattle(const std::vector<std::string>& ma, int timeLimit = -1,
                         const std::string& missionId = "mission01", const std::string& stageId = "stage09");
    // Runs frames of 1/60 s for the given time (at least one frame).
    void run(float seconds);
    // Runs frames until the battle is unlocked (an entrance has ended); false after `limit` s.
    bool runUntilUnlocked(float limit = 60);
    // The battle of the running scene (it may have been replaced).
    SC_Main* battle() const;
    // Marks the opening as played, so stage wins and losses end in the result dialog.
    void clearOpening();
    // Puts the enemy where nothing interferes: stamps uncharged, at home, bobbing stopped.
    void quietEnemy();

    // How often the sound effect was played so far.
    int effectCount(const std::string& file) const;
    // Every label under node whose text is exactly text (the line view's posts, numbers, titles).
    static int countLabels(Node* node, const std::string& text);

    GO_Chara* bear() const { return battle()->getPlayerGo(); }
    GO_Chara* ma() const { return battle()->getEnemyGo(); }

    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<ScriptedUniform> uniform = std::make_shared<ScriptedUniform>();
    std::shared_ptr<RecordingAudioEngine> audio = std::make_shared<RecordingAudioEngine>();
};

}  // namespace bb::test
