/*
 * Stands in for the audio device until the second pump tick, then swaps in the real engine. Calls
 * go through the inherited inner engine, at first a Held that records music and volumes. open()
 * replays that record to the real engine before making it the inner one. If the factory returns
 * null, Held stays and the game goes on without sound, as tick() does not try again.
 */
#include "services/LateAudioEngine.h"

#include <algorithm>
#include <string>

namespace bb {

// Keeps the music's state without a device; effects go nowhere.
class LateAudioEngine::Held : public AudioEngine {
public:
    void playBackgroundMusic(const std::string& file, bool loop) override {
        music_ = file;
        loop_ = loop;
        playing_ = true;
        paused_ = false;
    }
    void stopBackgroundMusic() override { playing_ = paused_ = false; }
    // Copies playing_, so a pause with no music playing is not remembered.
    void pauseBackgroundMusic() override { paused_ = playing_; }
    void resumeBackgroundMusic() override { paused_ = false; }
    bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }
    void setBackgroundMusicVolume(float volume) override { musicVolume_ = clamp(volume); }
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopAllEffects() override {}
    void setEffectsVolume(float volume) override { effectsVolume_ = clamp(volume); }
    float getEffectsVolume() const override { return effectsVolume_; }

    // Gives real everything asked so far.
    void handTo(AudioEngine& real) const {
        // Volumes go first, so the music starts at the loudness asked for. Paused music is started
        // and then paused, which leaves the real engine something to resume.
        real.setBackgroundMusicVolume(musicVolume_);
        real.setEffectsVolume(effectsVolume_);
        if (!playing_) return;
        real.playBackgroundMusic(music_, loop_);
        if (paused_) real.pauseBackgroundMusic();
    }

private:
    // Written so that NaN fails the comparison and becomes 0; 1.5 becomes 1.
    static float clamp(float volume) { return volume > 0 ? std::min(volume, 1.0f) : 0.0f; }

    std::string music_;
    bool loop_ = false, playing_ = false, paused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

LateAudioEngine::LateAudioEngine(Factory make)
    : ForwardingAudioEngine(nullptr),
      make_(std::move(make)),
      held_(std::make_shared<Held>()),
      pump_([this](float) { return tick(); }) {
    setInner(held_);
    pump_.start();
}

LateAudioEngine::~LateAudioEngine() = default;

// The pump's first call comes in the first frame, before it is drawn; the second in the next one.
bool LateAudioEngine::tick() {
    if (++ticks_ < 2) return true;
    open();
    return false;
}

void LateAudioEngine::open() {
    if (!held_ || !make_) return;
    std::shared_ptr<AudioEngine> real = make_();
    if (!real) return;
    held_->handTo(*real);
    setInner(std::move(real));
    // An empty held_ also marks the engine as open: another open() would return at once.
    held_.reset();
}

}  // namespace bb
