#include "services/LateAudioEngine.h"

#include <algorithm>

namespace bb {

LateAudioEngine::LateAudioEngine(Factory make)
    : make_(std::move(make)), pump_([this](float) { return tick(); }) {
    pump_.start();
}

// The pump's first call comes in the first frame, before it is drawn; the second in the next one.
bool LateAudioEngine::tick() {
    if (++ticks_ < 2) return true;
    open();
    return false;
}

void LateAudioEngine::open() {
    if (real_ || !make_) return;
    real_ = make_();
    if (!real_) return;
    real_->setBackgroundMusicVolume(musicVolume_);
    real_->setEffectsVolume(effectsVolume_);
    if (!playing_) return;
    real_->playBackgroundMusic(music_, loop_);
    if (paused_) real_->pauseBackgroundMusic();
}

void LateAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (real_) return real_->playBackgroundMusic(file, loop);
    music_ = file;
    loop_ = loop;
    playing_ = true;
    paused_ = false;
}

void LateAudioEngine::stopBackgroundMusic() {
    if (real_) return real_->stopBackgroundMusic();
    playing_ = paused_ = false;
}

void LateAudioEngine::pauseBackgroundMusic() {
    if (real_) return real_->pauseBackgroundMusic();
    paused_ = playing_;
}

void LateAudioEngine::resumeBackgroundMusic() {
    if (real_) return real_->resumeBackgroundMusic();
    paused_ = false;
}

bool LateAudioEngine::isBackgroundMusicPlaying() const {
    return real_ ? real_->isBackgroundMusicPlaying() : playing_ && !paused_;
}

void LateAudioEngine::setBackgroundMusicVolume(float volume) {
    if (real_) return real_->setBackgroundMusicVolume(volume);
    musicVolume_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
}

float LateAudioEngine::getBackgroundMusicVolume() const {
    return real_ ? real_->getBackgroundMusicVolume() : musicVolume_;
}

unsigned LateAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    return real_ ? real_->playEffect(file, loop, pitch, pan, gain) : 0;
}

void LateAudioEngine::stopAllEffects() {
    if (real_) real_->stopAllEffects();
}

void LateAudioEngine::setEffectsVolume(float volume) {
    if (real_) return real_->setEffectsVolume(volume);
    effectsVolume_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
}

float LateAudioEngine::getEffectsVolume() const { return real_ ? real_->getEffectsVolume() : effectsVolume_; }

void LateAudioEngine::preloadEffect(const std::string& file) {
    if (real_) real_->preloadEffect(file);
}

}  // namespace bb
