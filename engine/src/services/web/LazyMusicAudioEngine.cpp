#include "services/web/LazyMusicAudioEngine.h"

#include <emscripten.h>

#include "engine/base/Log.h"

namespace bb {
namespace {

LazyMusicAudioEngine* gEngine = nullptr;  // the one the page's arrivals go to

// True while the page still fetches name (it is one of the late files and has not landed); asks
// for it to be fetched next.
// JavaScript: kept out of the C++ formatter.
// clang-format off
EM_JS(int, bb_asset_still_coming, (const char* name), {
    const late = Module.bbLateAssets;
    return late && late.hurry(UTF8ToString(name)) ? 1 : 0;
});
// clang-format on

}  // namespace

LazyMusicAudioEngine::LazyMusicAudioEngine(std::shared_ptr<AudioEngine> inner) : inner_(std::move(inner)) {
    gEngine = this;
}

LazyMusicAudioEngine::~LazyMusicAudioEngine() {
    if (gEngine == this) gEngine = nullptr;
}

void LazyMusicAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    waitingFor_.clear();
    if (bb_asset_still_coming(file.c_str())) {
        inner_->stopBackgroundMusic();
        waitingFor_ = file;
        waitingLoop_ = loop;
        waitingPaused_ = false;
        logInfo("audio: %s starts once its file has arrived", file.c_str());
        return;
    }
    inner_->playBackgroundMusic(file, loop);
}

void LazyMusicAudioEngine::assetArrived() {
    if (waitingFor_.empty() || bb_asset_still_coming(waitingFor_.c_str())) return;
    const std::string file = std::move(waitingFor_);
    waitingFor_.clear();
    inner_->playBackgroundMusic(file, waitingLoop_);
    if (waitingPaused_) inner_->pauseBackgroundMusic();
}

void LazyMusicAudioEngine::stopBackgroundMusic() {
    waitingFor_.clear();
    inner_->stopBackgroundMusic();
}

void LazyMusicAudioEngine::pauseBackgroundMusic() {
    waitingPaused_ = true;
    inner_->pauseBackgroundMusic();
}

void LazyMusicAudioEngine::resumeBackgroundMusic() {
    waitingPaused_ = false;
    inner_->resumeBackgroundMusic();
}

bool LazyMusicAudioEngine::isBackgroundMusicPlaying() const {
    return !waitingFor_.empty() || inner_->isBackgroundMusicPlaying();
}

void LazyMusicAudioEngine::setBackgroundMusicVolume(float volume) {
    inner_->setBackgroundMusicVolume(volume);
}
float LazyMusicAudioEngine::getBackgroundMusicVolume() const { return inner_->getBackgroundMusicVolume(); }
unsigned LazyMusicAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                          float gain) {
    return inner_->playEffect(file, loop, pitch, pan, gain);
}
void LazyMusicAudioEngine::stopAllEffects() { inner_->stopAllEffects(); }
void LazyMusicAudioEngine::setEffectsVolume(float volume) { inner_->setEffectsVolume(volume); }
float LazyMusicAudioEngine::getEffectsVolume() const { return inner_->getEffectsVolume(); }
void LazyMusicAudioEngine::preloadEffect(const std::string& file) { inner_->preloadEffect(file); }

}  // namespace bb

extern "C" EMSCRIPTEN_KEEPALIVE void bb_web_asset_arrived() {
    if (bb::gEngine) bb::gEngine->assetArrived();
}
