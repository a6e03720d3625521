/*
 * Gives each test a new game manager that saves to memory and sees a fixed time. The old
 * singletons go first, and then the store and clock are put in place, so the manager that gm()
 * returns finds both.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/services/Clock.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/core/SceneRegistry.h"
#include "game/core/SoundUtil.h"

namespace bb::test {

class FixedClock : public Clock {
public:
    explicit FixedClock(int64_t t) : t_(t) {}
    int64_t now() const override { return t_; }
    void set(int64_t t) { t_ = t; }

private:
    int64_t t_;
};

// A fresh game manager over an in-memory store and a clock that only moves when told.
class GameManagerTest : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1'700'000'000;

    void SetUp() override {
        resetSingletons();
        Services::setPreferences(store);
        Services::setClock(clock);
    }
    void TearDown() override { resetSingletons(); }

    // Leaves the store and clock alone, so a test can call it halfway to act out a restart over
    // the same save.
    static void resetSingletons() {
        GameManager::destroyInstance();
        SoundUtil::destroyInstance();
        SceneRegistry::clear();
    }

    GameManager& gm() { return *GameManager::getInstance(); }

    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(kNow);
};

}  // namespace bb::test
