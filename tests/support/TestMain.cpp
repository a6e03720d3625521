#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/core/SceneRegistry.h"
#include "game/core/SoundUtil.h"

namespace {

// Every test starts from a fresh director, default services, fresh game singletons and the game's
// source language (a launch in a test never asks the machine's locale).
class FreshEngine : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        bb::Director::destroyInstance();
        bb::GameManager::destroyInstance();
        bb::SoundUtil::destroyInstance();
        bb::SceneRegistry::clear();
        bb::Services::reset();
        bb::Lang::use(bb::Lang::kSource);
        bb::Lang::clearRecordedIds();
    }
};

}  // namespace

// libdbus, loaded by SDL's X11 video driver in the few tests on a real X server, keeps an allocation
// for the life of the process; it is not ours to free (the same list for the program:
// support/lsan-x11.supp).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
    // Headless drivers unless the caller chose others. ctest's ENVIRONMENT list reaches the
    // discovered tests split, so only its first entry arrives; this also covers running a
    // test program by hand.
    // The software GL starts a render thread per processor it sees (the host's, not the ones
    // the tests may use); dozens of them left at exit have made LeakSanitizer's tracer crash.
    const char* kDefaults[][2] = {
        {"SDL_VIDEODRIVER", "offscreen"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"LP_NUM_THREADS", "4"},
        // The programs the tests start speak the game's source language whatever the machine's locale.
        {bb::Lang::kVariable, bb::Lang::kSource}};
    bool changed = false;
    for (const auto& [name, value] : kDefaults) {
        if (std::getenv(name)) continue;
        setenv(name, value, 0);
        changed = true;
    }
    // The tracer has also crashed at exit in a process whose environment grew after it started:
    // the program starts again with the defaults in its environment from the beginning.
    if (changed) execv("/proc/self/exe", argv);  // on failure, go on as we are
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);
    return RUN_ALL_TESTS();
}
