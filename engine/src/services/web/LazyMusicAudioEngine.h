#pragma once

#include <memory>
#include <string>

#include "services/ForwardingAudioEngine.h"

namespace bb {

// The browser's sound: SDL_mixer (through inner) on the page's audio, with the music files arriving
// after the first screen (the page fetches them in the background, see web/index.html). Music asked
// for before its file is in waits for it and starts when it lands, unless other music was asked
// for, or the music stopped, meanwhile. Effects are packed with the game and play at once.
class LazyMusicAudioEngine : public ForwardingAudioEngine {
public:
    explicit LazyMusicAudioEngine(std::shared_ptr<AudioEngine> inner);
    ~LazyMusicAudioEngine() override;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    // The page calls this (through bb_web_asset_arrived) whenever a file has landed.
    void assetArrived();

private:
    std::string waitingFor_;  // music asked for whose file is still on its way; empty when none
    bool waitingLoop_ = false;
    bool waitingPaused_ = false;
};

}  // namespace bb
