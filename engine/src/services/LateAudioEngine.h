#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/AudioEngine.h"
#include "services/FramePump.h"

namespace bb {

// Opening an audio device can take a tenth of a second (the drivers are probed one by one), and
// the window should not wait for it: this engine makes the real one in the frame after the first
// is drawn. Until then it keeps what was asked of the music (which piece, looping, paused, how
// loud) and plays it on opening; effects asked for before are dropped (they would be over).
class LateAudioEngine : public AudioEngine {
public:
    using Factory = std::function<std::shared_ptr<AudioEngine>()>;

    explicit LateAudioEngine(Factory make);

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override;
    void preloadEffect(const std::string& file) override;

private:
    bool tick();
    void open();

    Factory make_;
    std::shared_ptr<AudioEngine> real_;
    FramePump pump_;
    int ticks_ = 0;
    std::string music_;
    bool loop_ = false, playing_ = false, paused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace bb
