#include "engine/core/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FrameRecording.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/Scene.h"

namespace bb {
namespace {

// The director getInstance() answers with, and the smart pointer that owns it.
Director* gCurrent = nullptr;
std::unique_ptr<Director>* gOwner = nullptr;

// The owner when no Application has taken the director. Deliberately never destroyed: a director
// still alive at process exit would free its scene after SDL and the fonts have shut down.
std::unique_ptr<Director>& fallbackOwner() {
    static auto* owner = new std::unique_ptr<Director>();
    return *owner;
}

}  // namespace

Director* Director::getInstance() {
    if (!gCurrent) {
        gOwner = &fallbackOwner();
        gOwner->reset(new Director());
        gCurrent = gOwner->get();
    }
    return gCurrent;
}

void Director::adoptInstance(std::unique_ptr<Director>& owner) {
    getInstance();
    if (gOwner == &owner) return;
    owner = std::move(*gOwner);
    gOwner = &owner;
}

void Director::destroyInstance() {
    if (!gCurrent) return;
    gCurrent->tearDown();
    // While it is freed getInstance() still answers with it: its scene's nodes may ask.
    gOwner->reset();
    gCurrent = nullptr;
    gOwner = nullptr;
}

void Director::tearDown() {
    next_.reset();
    if (running_) {
        RefPtr<Scene> old = std::move(running_);
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      textureCache_(std::make_unique<TextureCache>()) {}

Director::~Director() = default;

void Director::runWithScene(const RefPtr<Scene>& scene) { replaceScene(scene); }

void Director::replaceScene(const RefPtr<Scene>& scene) {
    if (!scene) return;
    next_ = scene;
}

void Director::end() { ending_ = true; }

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }
void Director::stopAnimation() { animating_ = false; }
void Director::startAnimation() { animating_ = true; }

void Director::swapScene() {
    if (!next_) return;
    RefPtr<Scene> incoming = std::move(next_);
    if (running_) {
        RefPtr<Scene> old = std::move(running_);
        old->onExit();
        old->cleanup();
        // old is released here: the previous scene is freed before the new one enters.
    }
    // Pictures only the old scene drew go with it (the new one already holds its own), so a long
    // session does not keep every picture it ever showed decoded.
    if (textureCache_) textureCache_->removeUnusedTextures();
    running_ = std::move(incoming);
    running_->onEnter();
}

void Director::performInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    mainThreadTasks_.push_back(std::move(fn));
}

void Director::runAtEndOfFrame(std::function<void()> fn) { endOfFrameTasks_.push_back(std::move(fn)); }

void Director::step(float dt) {
    lastDt_ = dt;
    swapScene();

    eventDispatcher_->dispatchPendingEvents();
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks.swap(mainThreadTasks_);
    }
    for (auto& t : tasks) t();

    if (!paused_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
    }

    // Tasks queued by these tasks wait for the next frame.
    std::vector<std::function<void()>> endTasks;
    endTasks.swap(endOfFrameTasks_);
    for (auto& t : endTasks) t();

    drawScene();
    ++frames_;
}

void Director::setSkipUnchangedFrames(bool on) {
    skipUnchanged_ = on;
    frameInvalid_ = true;
    if (on && !recording_) {
        recording_ = std::make_unique<FrameRecording>();
        lastDrawn_ = std::make_unique<FrameRecording>();
    }
}

void Director::drawScene() {
    if (!renderer_ || !running_) return;
    if (skipUnchanged_) {
        drawChangedScene();
        return;
    }
    renderer_->beginFrame(designSize_);
    running_->visit(*renderer_, Affine::identity());
    if (afterDraw_) afterDraw_(*renderer_);
    renderer_->endFrame();
    ++drawnFrames_;
}

// Walking the scene is cheap; filling its pixels is what costs (most of all on a driver
// without a GPU), so the frame is recorded first and drawn only when it differs.
void Director::drawChangedScene() {
    recording_->begin(*renderer_, designSize_);
    running_->visit(*recording_, Affine::identity());
    if (afterDraw_) afterDraw_(*recording_);
    const bool whole = frameInvalid_ || renderer_->mustDrawNextFrame();
    if (!whole && recording_->sameAs(*lastDrawn_)) return;
    frameInvalid_ = false;
    // Where the output keeps the last frame, only the parts that changed are drawn again.
    constexpr size_t kMostAreas = 4;
    std::optional<std::vector<Rect>> areas;
    if (!whole) areas = recording_->changedAreas(*lastDrawn_, kMostAreas);
    if (areas && !areas->empty() && renderer_->beginFrameIn(designSize_, *areas)) {
        for (size_t k = 0; k < areas->size(); ++k) {
            renderer_->beginArea(k);
            recording_->replay(*renderer_, &(*areas)[k]);
        }
    } else {
        renderer_->beginFrame(designSize_);
        recording_->replay(*renderer_);
    }
    renderer_->endFrame();
    ++drawnFrames_;
    std::swap(recording_, lastDrawn_);
}

}  // namespace bb
