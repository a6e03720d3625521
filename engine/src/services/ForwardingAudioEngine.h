/*
 * Lets a wrapper change the engine behind it while callers keep the same object. The public calls
 * go straight through inner_, with no lock or null check, so an engine must be in place before the
 * first of them.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/services/AudioEngine.h"

namespace bb {

// An engine that hands every call to an inner one: the base of wrappers, which override only
// the calls they treat differently.
class ForwardingAudioEngine : public AudioEngine {
public:
    // Null is accepted if the subclass calls setInner() before any forwarded call. A subclass
    // whose first engine is its own member needs this, because members are built after the base.
    explicit ForwardingAudioEngine(std::shared_ptr<AudioEngine> inner) : inner_(std::move(inner)) {}

    void playBackgroundMusic(const std::string& file, bool loop) override {
        inner_->playBackgroundMusic(file, loop);
    }
    void stopBackgroundMusic() override { inner_->stopBackgroundMusic(); }
    void pauseBackgroundMusic() override { inner_->pauseBackgroundMusic(); }
    void resumeBackgroundMusic() override { inner_->resumeBackgroundMusic(); }
    bool isBackgroundMusicPlaying() const override { return inner_->isBackgroundMusicPlaying(); }
    void setBackgroundMusicVolume(float volume) override { inner_->setBackgroundMusicVolume(volume); }
    float getBackgroundMusicVolume() const override { return inner_->getBackgroundMusicVolume(); }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override {
        return inner_->playEffect(file, loop, pitch, pan, gain);
    }
    void stopAllEffects() override { inner_->stopAllEffects(); }
    void setEffectsVolume(float volume) override { inner_->setEffectsVolume(volume); }
    float getEffectsVolume() const override { return inner_->getEffectsVolume(); }
    void preloadEffect(const std::string& file) override { inner_->preloadEffect(file); }
    MemoryUse memoryUse() const override { return inner_->memoryUse(); }

protected:
    // Fetch this anew after setInner(): the old reference dangles if that dropped the engine's
    // last owner.
    AudioEngine& inner() const { return *inner_; }
    // Carries nothing over: music and volumes must be given to the new engine by the caller, as
    // LateAudioEngine::open() does.
    void setInner(std::shared_ptr<AudioEngine> inner) { inner_ = std::move(inner); }

private:
    std::shared_ptr<AudioEngine> inner_;
};

}  // namespace bb
