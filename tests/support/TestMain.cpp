#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/core/SceneRegistry.h"
#include "game/core/SoundUtil.h"

namespace {

// Every test starts from a fresh director, default services and fresh game singletons.
class FreshEngine : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        bb::Director::destroyInstance();
        bb::GameManager::destroyInstance();
        bb::SoundUtil::destroyInstance();
        bb::SceneRegistry::clear();
        bb::Services::reset();
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Headless drivers unless the caller chose others. ctest's ENVIRONMENT list reaches the
    // discovered tests split, so only its first entry arrives; this also covers running a
    // test program by hand.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The software GL starts a render thread per processor it sees (the host's, not the ones
    // the tests may use); dozens of them left at exit have made LeakSanitizer's tracer crash.
    setenv("LP_NUM_THREADS", "4", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);
    return RUN_ALL_TESTS();
}
