#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"

namespace bb {

class ActionManager;
class EventDispatcher;
class FrameRecording;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// Owns the running scene and runs the frame. There is no scene stack: replaceScene
// swaps the running scene at the start of the next frame and frees the old one.
//
// One frame (step):
//   1. swap in a pending scene
//   2. dispatch queued input events and main-thread tasks
//   3. advance actions             (skipped while paused)
//   4. scheduled update(dt) calls  (skipped while paused)
//   5. run end-of-frame tasks (removal of what was marked)
//   6. draw, when a renderer is attached (with skipping on, only when it differs from the last)
class Director {
public:
    // The director of this run. A running Application owns it (adoptInstance); without one (tests,
    // headless tools) the first call makes one, kept until destroyInstance().
    static Director* getInstance();
    // Ends the director, whoever owns it: frees its scene first, then the director.
    static void destroyInstance();
    // Moves the director (made now if there is none) into owner, which keeps it until
    // destroyInstance() or until owner goes away; owner must not move meanwhile.
    static void adoptInstance(std::unique_ptr<Director>& owner);

    void runWithScene(const RefPtr<Scene>& scene);
    void replaceScene(const RefPtr<Scene>& scene);
    Scene* getRunningScene() const { return running_.get(); }
    // Ends the running scene and the loop at the next frame.
    void end();
    bool isEnding() const { return ending_; }

    // Pause stops actions and updates but keeps input and drawing (pause dialogs work).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Background / foreground: the platform loop stops calling step() at all.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }

    void setAnimationInterval(float seconds) { interval_ = seconds; }
    float getAnimationInterval() const { return interval_; }

    // Design resolution (game coordinates) and the visible part of it.
    void setDesignResolutionSize(Size s) { designSize_ = s; }
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {}; }

    // One whole frame, deterministic for a given dt.
    void step(float dt);
    uint64_t getTotalFrames() const { return frames_; }
    float getDeltaTime() const { return lastDt_; }

    // Thread-safe: fn runs on the main thread in step 2 of the next frame.
    void performInMainThread(std::function<void()> fn);
    // fn runs in step 5 of the current (or next) frame.
    void runAtEndOfFrame(std::function<void()> fn);

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    // Textures live as long as the director (a fresh director starts with an empty cache).
    TextureCache* getTextureCache() const { return textureCache_.get(); }

    // The active renderer, or null when nothing is drawn (plain headless runs).
    void setRenderer(Renderer* renderer) {
        renderer_ = renderer;
        frameInvalid_ = true;
    }
    Renderer* getRenderer() const { return renderer_; }
    // Called after the scene is drawn, before the frame is finished (overlays of the platform layer).
    void setAfterDrawHook(std::function<void(Renderer&)> hook) { afterDraw_ = std::move(hook); }
    // On, a frame whose draw calls are exactly the last drawn frame's is not drawn again: the
    // output keeps showing it (a window's content stays; a still screen costs no fill). Off by
    // default, so headless runs draw every frame.
    void setSkipUnchangedFrames(bool on);
    // The next frame is drawn even if nothing changed (the window was exposed or resized).
    void invalidateFrame() { frameInvalid_ = true; }
    // Frames that reached the renderer.
    uint64_t getDrawnFrames() const { return drawnFrames_; }

private:
    friend struct std::default_delete<Director>;
    Director();
    ~Director();
    void tearDown();
    void swapScene();
    void drawScene();
    void drawChangedScene();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<TextureCache> textureCache_;
    RefPtr<Scene> running_, next_;
    bool paused_ = false, animating_ = true, ending_ = false;
    float interval_ = 1.0f / 60.0f;
    float lastDt_ = 0;
    uint64_t frames_ = 0, drawnFrames_ = 0;
    bool skipUnchanged_ = false, frameInvalid_ = true;
    std::unique_ptr<FrameRecording> recording_, lastDrawn_;
    Size designSize_{640, 1136};
    Renderer* renderer_ = nullptr;
    std::function<void(Renderer&)> afterDraw_;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> mainThreadTasks_;
    std::vector<std::function<void()>> endOfFrameTasks_;
};

}  // namespace bb
