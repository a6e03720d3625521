/*
 * Plays music and effects through SoundUtil against a recording audio engine and checks what
 * reaches that engine: volumes, looping, effect parameters and the exact order of calls. The
 * fixture hands over a new recorder for each test, so recorded calls and effects start out empty.
 * The on/off switches are read back through the game manager too, and the music switch also from
 * the saved store.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "support/RecordingAudioEngine.h"

using namespace bb;

namespace {

class SoundUtilTest : public bb::test::GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        // Set after the base SetUp so that this recorder is the engine in force when the test body
        // starts.
        Services::setAudio(audio);
    }
    SoundUtil& sound() { return *SoundUtil::getInstance(); }
    std::shared_ptr<bb::test::RecordingAudioEngine> audio =
        std::make_shared<bb::test::RecordingAudioEngine>();
};

}  // namespace

TEST_F(SoundUtilTest, MusicSwitchedOffPlaysSilentlyAndSwitchingOnRaisesItAtOnce) {
    sound().setBgmVolumeFlag(false);
    sound().playBGM("game_sonorail_5_village10.mp3");
    EXPECT_TRUE(audio->isMusicLooping());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);

    sound().setBgmVolumeFlag(true);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio->music(), "game_sonorail_5_village10.mp3");
    // Exactly one play call over off, play, on: the switch only changes the volume of a track that
    // is already looping.
    EXPECT_EQ(std::count(audio->calls().begin(), audio->calls().end(),
                         "playBackgroundMusic game_sonorail_5_village10.mp3"),
              1)
        << "the music is not restarted";
    EXPECT_TRUE(gm().getBgmVolumeFlag());
    sound().setBgmVolumeFlag(false);
    // The fallback passed here is true, so a key that was never written would fail; only a stored
    // false passes.
    EXPECT_FALSE(store->getBool(GameManager::BGM_VOLUME_FLAG, true)) << "the switch is saved";
}

TEST_F(SoundUtilTest, EffectsPlayOnceAtUnitGainThenTakeTheEffectsVolume) {
    sound().setSeVolumeFlag(true);
    sound().playSE("se_sonorail_explosion05.mp3");
    ASSERT_EQ(audio->effects().size(), 1u);
    const auto& e = audio->effects()[0];
    EXPECT_EQ(e.file, "se_sonorail_explosion05.mp3");
    EXPECT_FALSE(e.loop);
    EXPECT_EQ(e.pitch, 1.0f);
    EXPECT_EQ(e.pan, 0.0f);
    // The effect's own gain stays at 1.0. Loudness comes from the engine-wide effects volume,
    // which the switch moves between 1.0 and 0.0.
    EXPECT_EQ(e.gain, 1.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);

    sound().setSeVolumeFlag(false);
    sound().playSE("ma.mp3");
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    EXPECT_FALSE(gm().getSeVolumeFlag());
}

TEST_F(SoundUtilTest, StopAllPausesAndRestartResumesButANewTrackStartsFresh) {
    sound().setBgmVolumeFlag(true);
    sound().playBGM("a.mp3");
    sound().stopAll();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    sound().restart();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->music(), "a.mp3");

    sound().stopAll();
    sound().playBGM("b.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->music(), "b.mp3");
    // Each playBGM records a stop and then a play, even for the first track, while restart records
    // only a resume. After the second pause, b.mp3 must therefore arrive as stop and play, not as
    // a resume of a.mp3.
    EXPECT_EQ(audio->calls(), (std::vector<std::string>{"stopBackgroundMusic", "playBackgroundMusic a.mp3",
                                                        "pauseBackgroundMusic", "resumeBackgroundMusic",
                                                        "pauseBackgroundMusic", "stopBackgroundMusic",
                                                        "playBackgroundMusic b.mp3"}));
}

TEST_F(SoundUtilTest, VolumesStartSilentUntilTheSwitchesAreApplied) {
    EXPECT_EQ(sound().getBgmVolume(), 0.0f);
    EXPECT_EQ(sound().getSeVolume(), 0.0f);
    sound().setCurrentBgmId(3);
    sound().setCurrentSeId(4);
    EXPECT_EQ(sound().getCurrentBgmId(), 3);
    EXPECT_EQ(sound().getCurrentSeId(), 4);
}

TEST_F(SoundUtilTest, AFreshInstallationPlaysMusicAndEffectsAfterLoad) {
    // No switch is set by hand: load() with nothing saved has to turn both on.
    gm().load();
    sound().playBGM("game_sonorail_7_rock16.mp3");
    sound().playSE("ma.mp3");
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
}
