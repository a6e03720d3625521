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

LazyMusicAudioEngine::LazyMusicAudioEngine(std::shared_ptr<AudioEngine> inner)
    : ForwardingAudioEngine(std::move(inner)) {
    gEngine = this;
}

LazyMusicAudioEngine::~LazyMusicAudioEngine() {
    if (gEngine == this) gEngine = nullptr;
}

void LazyMusicAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    waitingFor_.clear();
    if (bb_asset_still_coming(file.c_str())) {
        inner().stopBackgroundMusic();
        waitingFor_ = file;
        waitingLoop_ = loop;
        waitingPaused_ = false;
        logInfo("audio: %s starts once its file has arrived", file.c_str());
        return;
    }
    inner().playBackgroundMusic(file, loop);
}

void LazyMusicAudioEngine::assetArrived() {
    if (waitingFor_.empty() || bb_asset_still_coming(waitingFor_.c_str())) return;
    const std::string file = std::move(waitingFor_);
    waitingFor_.clear();
    inner().playBackgroundMusic(file, waitingLoop_);
    if (waitingPaused_) inner().pauseBackgroundMusic();
}

void LazyMusicAudioEngine::stopBackgroundMusic() {
    waitingFor_.clear();
    inner().stopBackgroundMusic();
}

void LazyMusicAudioEngine::pauseBackgroundMusic() {
    waitingPaused_ = true;
    inner().pauseBackgroundMusic();
}

void LazyMusicAudioEngine::resumeBackgroundMusic() {
    waitingPaused_ = false;
    inner().resumeBackgroundMusic();
}

bool LazyMusicAudioEngine::isBackgroundMusicPlaying() const {
    return !waitingFor_.empty() || inner().isBackgroundMusicPlaying();
}

}  // namespace bb

extern "C" EMSCRIPTEN_KEEPALIVE void bb_web_asset_arrived() {
    if (bb::gEngine) bb::gEngine->assetArrived();
}
