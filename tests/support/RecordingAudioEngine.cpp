/*
 * Stands in for real playback by updating a small music state and appending each request handled
 * here to a call log. A test can therefore check both the resulting state and the order of
 * requests.
 */
#include "RecordingAudioEngine.h"

namespace bb::test {

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    looping_ = loop;
    paused_ = false;
    calls_.push_back("playBackgroundMusic " + file);
}

void RecordingAudioEngine::stopBackgroundMusic() {
    music_.clear();
    paused_ = false;
    calls_.push_back("stopBackgroundMusic");
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    // With no music loaded the call is still logged, but the paused flag stays off.
    if (!music_.empty()) paused_ = true;
    calls_.push_back("pauseBackgroundMusic");
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    paused_ = false;
    calls_.push_back("resumeBackgroundMusic");
}

unsigned RecordingAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                          float gain) {
    effects_.push_back({file, loop, pitch, pan, gain});
    calls_.push_back("playEffect " + file);
    // The id is the effect's position counted from one, so the first effect returns 1.
    return static_cast<unsigned>(effects_.size());
}

std::vector<std::string> RecordingAudioEngine::effectFiles() const {
    std::vector<std::string> files;
    for (const Effect& e : effects_) files.push_back(e.file);
    return files;
}

}  // namespace bb::test
