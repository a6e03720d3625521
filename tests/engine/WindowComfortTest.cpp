// The desktop window's comforts, on SDL's off-screen video driver: F11 and a window that opens
// where it was left.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/WindowGeometry.h"
#include "engine/scene/Scene.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"
#include "support/XServer.h"

using namespace bb;

namespace {

// An empty scene; onFrame runs before every frame with its number (from 1), keys the app got are kept.
class WindowApp : public Application {
public:
    WindowApp() : Application("Window") {}
    bool applicationDidFinishLaunching() override {
        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](const std::string& key) { keysPressed.push_back(key); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
        Director::getInstance()->runWithScene(Scene::create());
        // The hook checks onFrame on each call, so a test may leave it empty; the counter then
        // stays at 0, as it is raised only in the call itself.
        setFrameHook([this](float) {
            if (onFrame) onFrame(++frame);
        });
        return true;
    }
    // Windowed, that many frames, at that size (empty: the default or the kept one).
    int run(int frames, Size window = Size()) {
        LaunchOptions o;
        // The frame count is what ends the run, so a test has to ask for more frames than the last
        // one it acts on.
        o.frames = frames;
        o.window = window;
        return Application::run(o);
    }
    SDL_Window* window() const { return getView()->getWindow(); }
    std::pair<int, int> size() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window(), &w, &h);
        return {w, h};
    }

    std::function<void(int)> onFrame;
    int frame = 0;
    std::vector<std::string> keysPressed;
};

// Queues a whole key press, down then up. SDL copies the event into its queue, so the local one
// may go out of scope at once.
void pushKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
}

}  // namespace

TEST(WindowComfort, F11SwitchesFullScreenOnAndOffAndTheAppNeverSeesIt) {
    WindowApp app;
    std::vector<bool> fullScreen;  // before each frame; a key pushed before frame n counts from frame n + 1
    app.onFrame = [&](int frame) {
        fullScreen.push_back(app.isFullScreen());
        if (frame == 1 || frame == 3) pushKey(SDLK_F11);
        if (frame == 4) pushKey(SDLK_a);
    };
    ASSERT_EQ(app.run(6, Size(320, 568)), 0);
    // F11 pushed before frame 1 shows as true from frame 2, and the one before frame 3 shows as
    // false from frame 4.
    EXPECT_EQ(fullScreen, (std::vector<bool>{false, true, true, false, false, false}));
    // Two F11 presses and one A were queued; the listener must have got the A alone, under its
    // upper-case name.
    EXPECT_EQ(app.keysPressed, std::vector<std::string>{"A"});
}

// With no window manager nobody answers SDL's full-screen request (the window would stay small
// while the game drew for the whole display): the window is made to cover its display by hand,
// and F11 again brings the plain window back.
TEST(WindowComfort, F11WithoutAWindowManagerFillsTheDisplayAndComesBack) {
    // Asked before the server is started, so a machine that cannot open such windows skips the
    // test instead of failing it.
    if (const std::string why = test::XServer::whyNoSdlWindows(); !why.empty()) GTEST_SKIP() << why;
    test::XServer x(test::XServer::Manager::None);
    ASSERT_TRUE(x.isRunning());
    // Has to come before run(), which opens the window: SDL must already be pointed at this server
    // by then.
    x.useForSdl();
    WindowApp app;
    std::vector<std::pair<int, int>> sizes;
    std::vector<bool> fullScreen;
    app.onFrame = [&](int frame) {
        if (frame == 1 || frame == 10) pushKey(SDLK_F11);
        // Measured eight frames after each press (1 to 9, 10 to 18), as a real X server handles a
        // resize asynchronously and the window may take a few frames to settle.
        if (frame == 9 || frame == 18) {
            sizes.push_back(app.size());
            fullScreen.push_back(app.isFullScreen());
        }
    };
    ASSERT_EQ(app.run(20, Size(320, 568)), 0);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{test::XServer::kWidth, test::XServer::kHeight},
                                                       {320, 568}}));
    EXPECT_EQ(fullScreen, (std::vector<bool>{true, false}));
}

TEST(WindowComfort, TheWindowOpensWhereAndAsLargeAsItWasLeft) {
    test::ScratchDir dir;
    // Four apps in turn share this file: the first two write the state that the next one opens
    // with, and the fourth gets a file the test itself has saved.
    const std::string file = dir.file("window.json");
    {
        WindowApp first;
        first.setWindowStateFile(file);
        first.onFrame = [&](int frame) {
            // The change is made once, before frame 1 of 3, so there are frames left to take it in
            // before the run ends and the geometry is kept.
            if (frame != 1) return;
            SDL_SetWindowSize(first.window(), 300, 500);
            SDL_SetWindowPosition(first.window(), 40, 30);
        };
        ASSERT_EQ(first.run(3), 0);
    }
    const auto saved = WindowGeometry::load(file);
    ASSERT_TRUE(saved) << test::readFile(file);
    // Size and full-screen state are compared; the position set above is not checked here.
    EXPECT_EQ(std::pair(saved->width, saved->height), std::pair(300, 500));
    EXPECT_FALSE(saved->fullScreen);

    WindowApp second;
    second.setWindowStateFile(file);
    std::pair<int, int> reopened;
    second.onFrame = [&](int frame) {
        // Read before F11 is queued in the same frame, so this is the size the window opened with.
        if (frame == 1) reopened = second.size();
        if (frame == 1) pushKey(SDLK_F11);  // left in full screen this time
    };
    ASSERT_EQ(second.run(3), 0);
    EXPECT_EQ(reopened, std::pair(300, 500));
    const auto again = WindowGeometry::load(file);
    ASSERT_TRUE(again);
    // The state and the size are kept apart: fullScreen turns true while width and height stay 300
    // x 500, the size to go back to.
    EXPECT_TRUE(again->fullScreen);
    EXPECT_EQ(std::pair(again->width, again->height), std::pair(300, 500))
        << "the plain size, not the screen's";

    WindowApp third;
    third.setWindowStateFile(file);
    bool openedFull = false;
    third.onFrame = [&](int frame) {
        if (frame == 1) openedFull = third.isFullScreen();
    };
    ASSERT_EQ(third.run(2), 0);
    EXPECT_TRUE(openedFull);

    // Starts again from the first run's geometry, as the file was last left in full screen. With a
    // plain 300 x 500 saved, a window of 200 x 356 can come only from the requested size.
    WindowGeometry plain = *saved;
    plain.fullScreen = false;
    ASSERT_TRUE(plain.save(file));
    WindowApp fourth;
    fourth.setWindowStateFile(file);
    std::pair<int, int> asked;
    fourth.onFrame = [&](int frame) {
        if (frame == 1) asked = fourth.size();
    };
    ASSERT_EQ(fourth.run(2, Size(200, 356)), 0);
    EXPECT_EQ(asked, std::pair(200, 356)) << "--window wins over the saved size";
}

TEST(WindowComfort, ABrokenStateFileOpensTheDefaultWindowAndIsReplaced) {
    test::ScratchDir dir;
    std::pair<int, int> plain;
    {
        // Gives the default size to compare with, taken from a real run so the test need not know
        // its numbers. The block ends this app before the next one is made.
        WindowApp app;  // no state file at all
        app.onFrame = [&](int frame) {
            if (frame == 1) plain = app.size();
        };
        ASSERT_EQ(app.run(2), 0);
    }
    const std::string file = dir.file("window.json");
    // Bad in two ways: the object is never closed, and the width is 0.
    test::writeFile(file, "{\"x\": 10, \"y\": 10, \"width\": 0, \"height\": 7");
    WindowApp app;
    app.setWindowStateFile(file);
    std::pair<int, int> opened;
    app.onFrame = [&](int frame) {
        if (frame == 1) opened = app.size();
    };
    // Capturing starts after setWindowStateFile, so the one message counted below comes from
    // run().
    test::LogCapture log;
    ASSERT_EQ(app.run(2), 0);
    EXPECT_EQ(opened, plain);
    EXPECT_EQ(log.count("is not a window geometry"), 1u) << log.joined();
    // The same run that rejected the file writes a good one in its place, holding the default size
    // it opened with.
    const auto rewritten = WindowGeometry::load(file);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(std::pair(rewritten->width, rewritten->height), plain);
}
