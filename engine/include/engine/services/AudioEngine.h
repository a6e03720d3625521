#pragma once

#include <cstddef>
#include <string>

namespace bb {

// One looping music channel and one-shot effects. Failures (no device, missing file)
// are logged by the implementation and otherwise ignored.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;  // 0..1
    virtual float getBackgroundMusicVolume() const = 0;

    // Returns an id for the effect (0 when nothing plays).
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
    virtual float getEffectsVolume() const = 0;
    virtual void preloadEffect(const std::string& file) { (void)file; }

    // For the memory report: effects held decoded (and their bytes), music files held open.
    struct MemoryUse {
        size_t effects = 0, effectBytes = 0, music = 0;
    };
    virtual MemoryUse memoryUse() const { return {}; }
};

}  // namespace bb
