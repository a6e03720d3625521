#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "engine/services/AudioEngine.h"

using namespace bb;

namespace {

// Keeps what the game asked of the audio engine.
class RecordingAudio : public AudioEngine {
public:
    void playBackgroundMusic(const std::string& file, bool loop) override {
        music = file;
        looping = loop;
        playing = true;
        paused = false;
        log.push_back("play " + file);
    }
    void stopBackgroundMusic() override {
        playing = false;
        log.push_back("stop");
    }
    void pauseBackgroundMusic() override {
        paused = true;
        log.push_back("pause");
    }
    void resumeBackgroundMusic() override {
        paused = false;
        log.push_back("resume");
    }
    bool isBackgroundMusicPlaying() const override { return playing && !paused; }
    void setBackgroundMusicVolume(float v) override { musicVolume = v; }
    float getBackgroundMusicVolume() const override { return musicVolume; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override {
        effects.push_back({file, loop, pitch, pan, gain});
        return static_cast<unsigned>(effects.size());
    }
    void stopAllEffects() override { log.push_back("stop effects"); }
    void setEffectsVolume(float v) override { effectsVolume = v; }
    float getEffectsVolume() const override { return effectsVolume; }

    struct Effect {
        std::string file;
        bool loop;
        float pitch, pan, gain;
    };
    std::string music;
    bool looping = false, playing = false, paused = false;
    float musicVolume = -1, effectsVolume = -1;
    std::vector<Effect> effects;
    std::vector<std::string> log;
};

class SoundUtilTest : public bb::test::GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        Services::setAudio(audio);
    }
    SoundUtil& sound() { return *SoundUtil::getInstance(); }
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
};

}  // namespace

TEST_F(SoundUtilTest, MusicSwitchedOffPlaysSilentlyAndSwitchingOnRaisesItAtOnce) {
    sound().setBgmVolumeFlag(false);
    sound().playBGM("game_sonorail_5_village10.mp3");
    EXPECT_TRUE(audio->looping);
    EXPECT_EQ(audio->musicVolume, 0.0f);

    sound().setBgmVolumeFlag(true);
    EXPECT_EQ(audio->musicVolume, 1.0f);
    EXPECT_EQ(audio->music, "game_sonorail_5_village10.mp3") << "the music is not restarted";
    EXPECT_TRUE(gm().getBgmVolumeFlag());
    sound().setBgmVolumeFlag(false);
    EXPECT_FALSE(store->getBool(GameManager::BGM_VOLUME_FLAG, true)) << "the switch is saved";
}

TEST_F(SoundUtilTest, EffectsPlayOnceAtUnitGainThenTakeTheEffectsVolume) {
    sound().setSeVolumeFlag(true);
    sound().playSE("se_sonorail_explosion05.mp3");
    ASSERT_EQ(audio->effects.size(), 1u);
    const auto& e = audio->effects[0];
    EXPECT_EQ(e.file, "se_sonorail_explosion05.mp3");
    EXPECT_FALSE(e.loop);
    EXPECT_EQ(e.pitch, 1.0f);
    EXPECT_EQ(e.pan, 0.0f);
    EXPECT_EQ(e.gain, 1.0f);
    EXPECT_EQ(audio->effectsVolume, 1.0f);

    sound().setSeVolumeFlag(false);
    sound().playSE("ma.mp3");
    EXPECT_EQ(audio->effectsVolume, 0.0f);
    EXPECT_FALSE(gm().getSeVolumeFlag());
}

TEST_F(SoundUtilTest, StopAllPausesAndRestartResumesButANewTrackStartsFresh) {
    sound().setBgmVolumeFlag(true);
    sound().playBGM("a.mp3");
    sound().stopAll();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    sound().restart();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->music, "a.mp3");

    sound().stopAll();
    sound().playBGM("b.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->music, "b.mp3");
    EXPECT_EQ(audio->log, (std::vector<std::string>{"stop", "play a.mp3", "pause", "resume", "pause", "stop",
                                                    "play b.mp3"}));
}

TEST_F(SoundUtilTest, VolumesStartSilentUntilTheSwitchesAreApplied) {
    EXPECT_EQ(sound().getBgmVolume(), 0.0f);
    EXPECT_EQ(sound().getSeVolume(), 0.0f);
    sound().setCurrentBgmId(3);
    sound().setCurrentSeId(4);
    EXPECT_EQ(sound().getCurrentBgmId(), 3);
    EXPECT_EQ(sound().getCurrentSeId(), 4);
}
