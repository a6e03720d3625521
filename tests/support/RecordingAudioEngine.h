/*
 * An audio engine without sound: requests change plain fields, and the accessors read them back.
 * Music is modelled as a file name plus a paused flag, while effects pile up in a list with their
 * full parameters. Stopping effects leaves that list intact, because it is a history and not a set
 * of playing sounds.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/services/AudioEngine.h"

namespace bb::test {

// Keeps what was asked of the audio engine, for tests to query.
class RecordingAudioEngine : public AudioEngine {
public:
    struct Effect {
        std::string file;
        bool loop;
        float pitch, pan, gain;
    };

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    // Derived from the name and the paused flag, so music that does not loop still counts as
    // playing until it is paused or stopped.
    bool isBackgroundMusicPlaying() const override { return !music_.empty() && !paused_; }
    // Volume changes are kept as values only and do not appear in calls().
    void setBackgroundMusicVolume(float volume) override { musicVolume_ = volume; }
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override { calls_.push_back("stopAllEffects"); }
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }
    float getEffectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string& file) override { calls_.push_back("preloadEffect " + file); }

    // The music that is loaded (empty once stopped), even while paused.
    const std::string& music() const { return music_; }
    bool isMusicLooping() const { return looping_; }
    bool isMusicPaused() const { return paused_; }
    const std::vector<Effect>& effects() const { return effects_; }
    std::vector<std::string> effectFiles() const;
    // Every call in order: "playBackgroundMusic x.mp3", "pauseBackgroundMusic", ...
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::string music_;
    bool looping_ = false, paused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::vector<Effect> effects_;
    std::vector<std::string> calls_;
};

}  // namespace bb::test
