/*
 * Runs whole applications, headless and windowed, and checks frame counts, the saved picture, exit
 * codes and how SDL events reach the game. ProbeApp shows a scene whose layer counts its frames
 * into the app's own counters, which are read after run() returns. ScriptedApp pushes SDL events
 * from inside its frames and records the touches, keys and life cycle calls that come back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Image.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

using namespace bb;

namespace {

struct FrameCounts {
    int frames = 0;
    int drawn = 0;  // frames with a renderer attached
};

// Counts its frames and shows a green screen with a red square in the middle.
class Probe : public Layer {
public:
    // init() has already run when the counters are attached, so init() must not use them. The
    // first update comes later, once the scene runs. The counters belong to the caller and must
    // outlive the layer.
    static RefPtr<Probe> create(FrameCounts* counts) {
        RefPtr<Probe> p = createWithInit<Probe>();
        p->counts_ = counts;
        return p;
    }
    bool init() override {
        Layer::init();
        for (auto [size, color] :
             {std::pair{Size(640, 1136), Color3B{0, 255, 0}}, {Size(100, 100), Color3B{255, 0, 0}}}) {
            // Both sprites are centred on the design area. The green one is added first, so the
            // red square is drawn on top of it.
            auto s = Sprite::create();
            s->setTextureRect(Rect(Vec2(), size));
            s->setColor(color);
            s->setPosition(320, 568);
            addChild(s);
        }
        scheduleUpdate();
        return true;
    }
    void update(float dt) override {
        ++counts_->frames;
        // A headless run without a screenshot has no renderer, which makes this count differ from
        // the number of frames.
        if (Director::getInstance()->getRenderer()) ++counts_->drawn;
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
    }

private:
    FrameCounts* counts_ = nullptr;
};

class ProbeApp : public Application {
public:
    ProbeApp() : Application("Probe") {}
    bool applicationDidFinishLaunching() override {
        ++launches;
        // Read before the scene starts, so it shows which director settings the run found.
        winSizeAtLaunch = Director::getInstance()->getWinSize();
        auto scene = Scene::create();
        scene->addChild(Probe::create(&counts));
        Director::getInstance()->runWithScene(scene);
        // The scene is already set when a failure is returned, so the frame count of 0 in the
        // failing case shows that the run stops before stepping.
        return launchSucceeds;
    }
    int launches = 0;
    Size winSizeAtLaunch;
    FrameCounts counts;
    bool launchSucceeds = true;
};

// A headless run of that many frames, the last one written to shot when it is not empty.
LaunchOptions headless(int frames, std::string shot = "", Size window = Size()) {
    LaunchOptions o = LaunchOptions::headlessRun(frames);
    o.screenshot = std::move(shot);
    o.window = window;
    return o;
}

}  // namespace

TEST(Application, HeadlessRunStepsExactFramesAndWritesTheLastOne) {
    test::ScratchDir dir;
    ProbeApp app;
    EXPECT_EQ(app.run(headless(5, dir.file("last.png"), Size(320, 568))), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(app.counts.frames, 5);
    EXPECT_EQ(app.counts.drawn, 5);
    // The picture has the size of the window, half the design size in each direction. The square
    // of 100 design units covers 50 pixels around (160, 284), so (20, 20) is clearly background.
    const Image shot = Image::loadFile(dir.file("last.png"));
    ASSERT_EQ(shot.width(), 320);
    ASSERT_EQ(shot.height(), 568);
    EXPECT_GT(shot.getPixel(160, 284).r, 200);  // the red square
    EXPECT_GT(shot.getPixel(20, 20).g, 200);    // the green screen
}

TEST(Application, HeadlessWithoutScreenshotNeedsNoView) {
    ProbeApp app;
    EXPECT_EQ(app.run(headless(3)), 0);
    EXPECT_EQ(app.counts.frames, 3);
    EXPECT_EQ(app.counts.drawn, 0);
}

TEST(Application, AFailedLaunchOrAFailedShotGivesAnErrorCode) {
    test::LogCapture log;
    ProbeApp failing;
    failing.launchSucceeds = false;
    EXPECT_NE(failing.run(headless(3)), 0);
    EXPECT_EQ(failing.counts.frames, 0);

    ProbeApp unwritable;
    // Here the launch succeeds, and it is the picture that cannot be written, because its folder
    // does not exist.
    EXPECT_NE(unwritable.run(headless(2, "/nonexistent/dir/x.png")), 0);
}

// The run takes over the director set up before it and ends it with the run: the next caller gets
// a fresh one, not the finished run's scene.
TEST(Application, TheRunOwnsTheDirectorItWasGivenAndEndsIt) {
    Director::getInstance()->setDesignResolutionSize(Size(320, 568));
    ProbeApp app;
    ASSERT_EQ(app.run(headless(1)), 0);
    EXPECT_EQ(app.winSizeAtLaunch, Size(320, 568));
    // The first call after the run creates a new director, which has the default size again and no
    // scene.
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(640, 1136));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    // Drops the director that the checks above created, so it does not carry over into the next
    // test.
    Director::destroyInstance();
}

namespace {

// Drives a windowed run from inside its frames: SDL events as a user would make them.
class ScriptedApp : public Application {
public:
    ScriptedApp() : Application("Scripted") {}
    bool applicationDidFinishLaunching() override {
        auto scene = Scene::create();
        auto layer = Layer::create();
        // An interval of 0 calls the script once in each frame.
        layer->schedule([this](float) { onFrame(); }, 0, "script");
        scene->addChild(layer);
        auto listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t) {
            touches.push_back(t->getLocation());
            // Claiming the touch is what makes the matching end event arrive at this listener.
            return true;
        };
        listener->onTouchEnded = [this](Touch* t) { touches.push_back(t->getLocation()); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](const std::string& key) { keysPressed.push_back(key); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        events.push_back("background");
        animatingInBackground = Director::getInstance()->isAnimating();
        // The way back has to be queued here. The director has stopped animating, so onFrame()
        // would not run to push it.
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    }
    void applicationWillEnterForeground() override { events.push_back("foreground"); }

    void onFrame() {
        // One event per frame keeps press, release, key and minimise in a fixed order. Events are
        // only queued here and reach the listeners when the application handles its event queue.
        ++frame;
        if (frame == 1) pushMouse(SDL_MOUSEBUTTONDOWN, 160, 142);  // a quarter down the 320 x 568 window
        if (frame == 2) pushMouse(SDL_MOUSEBUTTONUP, 80, 426);
        if (frame == 3) pushKey(SDLK_ESCAPE);
        if (frame == 4) pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    }
    void pushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        // The id ties the event to the window of this run.
        e.button.windowID = getView()->getWindowId();
        SDL_PushEvent(&e);
    }
    void pushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    void pushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = getView()->getWindowId();
        SDL_PushEvent(&e);
    }

    int frame = 0;
    std::vector<Vec2> touches;
    std::vector<std::string> keysPressed, events;
    bool animatingInBackground = true;
};

}  // namespace

TEST(Application, WindowEventsBecomeTouchesKeysAndLifeCycleCalls) {
    ScriptedApp app;
    LaunchOptions windowed;
    // Four frames carry the script, and the rest leave time for the queued events, including the
    // return from the background, to be handled.
    windowed.frames = 8;
    windowed.window = Size(320, 568);
    ASSERT_EQ(app.run(windowed), 0);
    // Window points are scaled by 2 and flipped: (160, 142) becomes (320, 1136 - 284 = 852), and
    // (80, 426) becomes (160, 1136 - 852 = 284).
    ASSERT_EQ(app.touches.size(), 2u);
    // Window points map to design coordinates, y up.
    EXPECT_TRUE(app.touches[0].fuzzyEquals({320, 852}, 3)) << app.touches[0].x << "," << app.touches[0].y;
    EXPECT_TRUE(app.touches[1].fuzzyEquals({160, 284}, 3)) << app.touches[1].x << "," << app.touches[1].y;
    EXPECT_EQ(app.keysPressed, std::vector<std::string>{"Escape"});
    EXPECT_EQ(app.events, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_FALSE(app.animatingInBackground);
    EXPECT_EQ(app.frame, 8);
}
