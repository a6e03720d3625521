#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/AudioEngine.h"

namespace bb {

// SDL_mixer behind the audio interface: one music stream (MP3, OGG, WAV ...) and effects
// on mixer channels, each effect file decoded once and kept by name. Without an audio
// device, or for a file that is missing or cannot be decoded, it logs one line and stays
// silent. Pitch is ignored: the mixer cannot resample a single channel, and the game
// only plays effects at their natural pitch. One instance at a time (the mixer is global).
class SdlAudioEngine : public AudioEngine {
public:
    // Maps a sound name to a file path; the default looks in the source asset folder.
    using Resolver = std::function<std::string(const std::string& name)>;

    explicit SdlAudioEngine(Resolver resolve = {});
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    bool hasDevice() const;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override;

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override;
    void preloadEffect(const std::string& file) override;
    MemoryUse memoryUse() const override;

    // Left/right channel gains (0..255) for a pan from -1 (left) through 0 to 1 (right).
    struct Panning {
        uint8_t left, right;
    };
    static Panning panningFor(float pan);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bb
