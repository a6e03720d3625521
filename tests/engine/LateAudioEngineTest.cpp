/*
 * Checks an audio engine that puts off opening the real one. Music and volume calls made before
 * then only change the state it keeps, and that state is applied once the factory has delivered
 * the real engine. Stepping the Director's frames is what triggers the opening, so each test
 * creates the audio engine first and steps afterwards. A recording engine handed out by the
 * factory shows what arrived.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "services/LateAudioEngine.h"
#include "support/RecordingAudioEngine.h"

using namespace bb;
using test::RecordingAudioEngine;

namespace {

struct Opened {
    std::shared_ptr<RecordingAudioEngine> real = std::make_shared<RecordingAudioEngine>();
    int made = 0;
    // The lambda captures this, so the Opened object has to outlive the audio engine; declaring it
    // first in each test ensures that.
    LateAudioEngine::Factory factory() {
        return [this] {
            ++made;
            return real;
        };
    }
};

void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->step(1.0f / 60);
}

}  // namespace

TEST(LateAudioEngine, OpensInTheSecondFrameWithTheMusicAskedForBefore) {
    Opened opened;
    LateAudioEngine audio(opened.factory());
    audio.setBackgroundMusicVolume(3);  // kept within 0..1 until the real engine takes over
    audio.setEffectsVolume(0.25f);
    audio.playBackgroundMusic("theme.mp3", true);
    audio.pauseBackgroundMusic();
    // An id of 0 means nothing was started; the first effect the real engine plays below gets 1.
    EXPECT_EQ(audio.playEffect("hit.wav", false, 1, 0, 1), 0u);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1);

    frames(1);
    EXPECT_EQ(opened.made, 0);
    frames(2);
    ASSERT_EQ(opened.made, 1);
    EXPECT_EQ(opened.real->music(), "theme.mp3");
    EXPECT_TRUE(opened.real->isMusicLooping());
    EXPECT_TRUE(opened.real->isMusicPaused());
    EXPECT_FLOAT_EQ(opened.real->getBackgroundMusicVolume(), 1);
    EXPECT_FLOAT_EQ(opened.real->getEffectsVolume(), 0.25f);
    EXPECT_TRUE(opened.real->effects().empty());  // asked for before: over by now

    // From now on every call reaches the real engine.
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.playEffect("hit.wav", false, 1, 0, 1), 1u);
    audio.preloadEffect("jump.wav");
    audio.stopAllEffects();
    audio.setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.5f);
    // Only the last four calls are compared, because the replay of the earlier music has already
    // left entries in the list.
    const std::vector<std::string> tail(opened.real->calls().end() - 4, opened.real->calls().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"resumeBackgroundMusic", "playEffect hit.wav",
                                              "preloadEffect jump.wav", "stopAllEffects"}));
}

TEST(LateAudioEngine, MusicStoppedBeforeOpeningIsNotStarted) {
    Opened opened;
    LateAudioEngine audio(opened.factory());
    audio.playBackgroundMusic("theme.mp3", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    frames(3);
    ASSERT_EQ(opened.made, 1);
    EXPECT_TRUE(opened.real->calls().empty());
}

TEST(LateAudioEngine, WithoutADeviceItStaysSilentAndKeepsItsState) {
    // A factory that returns null stands for a machine without a usable audio device.
    LateAudioEngine audio([] { return std::shared_ptr<AudioEngine>(); });
    frames(3);
    audio.playBackgroundMusic("theme.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.playEffect("hit.wav", false, 1, 0, 1), 0u);
}
