/*
 * Tests the SDL audio engine with sound files made on the spot in a scratch folder. The fixture
 * writes a WAV tone, two broken files and, where sox is available, MP3 and OGG copies; the engines
 * it makes look up names in that folder. Most tests check state, return values and the log, where
 * an effect id of 0 means that nothing was played. Environment variables select SDL's driver for
 * the cases without a device and for writing the mix to a file, so they must be set before the
 * engine is created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <thread>

#include "engine/core/FileUtils.h"
#include "services/sdl/SdlAudioEngine.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

using namespace bb;
using test::LogCapture;
using test::ScratchDir;

namespace {

// The type given at the call fixes the width of the field: put<uint16_t>(out, 1) writes two bytes,
// put<uint32_t> four. Leaving it out would let the argument's type decide and shift the rest of
// the header.
template <class T>
void put(std::ofstream& out, T v) {
    out.write(reinterpret_cast<const char*>(&v), sizeof v);  // WAV is little-endian, like this machine
}

// A mono 16-bit sine, long enough to still be playing while a test looks at it.
void writeWav(const std::string& path, float seconds = 2.0f) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header minus 8 is 36, plus 2
    // bytes a sample. Two seconds are 44100 samples, so 88236.
    put<uint32_t>(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // Length of the format block that follows, up to the bits per sample.
    put<uint32_t>(out, 16);
    put<uint16_t>(out, 1);  // PCM
    put<uint16_t>(out, 1);  // mono
    put<uint32_t>(out, rate);
    // Bytes per second, then bytes per frame and bits per sample. They must agree with mono
    // 16-bit: 22050 frames of 2 bytes are 44100 bytes a second.
    put<uint32_t>(out, rate * 2);
    put<uint16_t>(out, 2);
    put<uint16_t>(out, 16);
    out.write("data", 4);
    put<uint32_t>(out, samples * 2);
    // A step of 0.06 radians at 22050 samples a second is a tone of about 210 Hz. The peak of 8000
    // is well inside the 16-bit range.
    for (uint32_t i = 0; i < samples; ++i) put<int16_t>(out, static_cast<int16_t>(8000 * std::sin(i * 0.06)));
}

// Sets an environment variable for one scope (SDL reads its driver choice when audio opens).
class EnvOverride {
public:
    EnvOverride(const char* name, const std::string& value) : name_(name) {
        // Copied into a string, because the pointer from getenv may no longer hold the old value
        // after setenv.
        if (const char* old = std::getenv(name)) previous_ = old;
        setenv(name, value.c_str(), 1);
    }
    // A variable that was not set before is removed again, which is not the same as setting it to
    // an empty string.
    ~EnvOverride() {
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> previous_;
};

class SdlAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeWav(dir.file("tone.wav"));
        for (const char* name : {"garbage.mp3", "garbage.ogg"})
            std::ofstream(dir.file(name), std::ios::binary) << "this is not a sound file at all";
        // MP3 and OGG come from sox when the machine has it (setup.sh installs it).
        for (const char* ext : {"mp3", "ogg"}) {
            // The quotes keep a path with spaces in one piece for the shell. A format is added to
            // the list only when sox reports success.
            const std::string cmd = "sox -q '" + dir.file("tone.wav") + "' '" +
                                    dir.file(std::string("tone.") + ext) + "' 2>/dev/null";
            if (std::system(cmd.c_str()) == 0) encoded.push_back(std::string("tone.") + ext);
        }
    }
    // The lookup function holds a pointer to the fixture, so an engine must not outlive the test
    // that made it.
    std::unique_ptr<SdlAudioEngine> makeEngine() {
        return std::make_unique<SdlAudioEngine>([this](const std::string& name) { return dir.file(name); });
    }

    ScratchDir dir;
    std::vector<std::string> encoded;
};

}  // namespace

TEST_F(SdlAudioEngineTest, MusicPlaysPausesResumesAndStopsInEachFormat) {
    LogCapture log;
    auto audio = makeEngine();
    ASSERT_TRUE(audio->hasDevice()) << log.joined();
    std::vector<std::string> files = {"tone.wav"};
    files.insert(files.end(), encoded.begin(), encoded.end());
    // An EXPECT, so a machine without sox gets a failure that says why, while the WAV file is
    // still tried.
    EXPECT_EQ(files.size(), 3u) << "sox could not make MP3 and OGG files; only WAV was tried";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        audio->playBackgroundMusic(file, true);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        audio->pauseBackgroundMusic();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        audio->resumeBackgroundMusic();
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        audio->stopBackgroundMusic();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        // The same file is also played as an effect, with pan and gain away from their middle and
        // full values; a non-zero id means it started.
        EXPECT_NE(audio->playEffect(file, false, 1.0f, -0.5f, 0.8f), 0u);
    }
    EXPECT_TRUE(log.problems().empty()) << log.joined();
}

TEST_F(SdlAudioEngineTest, NewMusicAfterAPauseStartsPlaying) {
    auto audio = makeEngine();
    writeWav(dir.file("other.wav"));
    audio->playBackgroundMusic("tone.wav", true);
    // Music is paused but not stopped, so the pause must not carry over to the next file.
    audio->pauseBackgroundMusic();
    audio->playBackgroundMusic("other.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioEngineTest, VolumesStayWithinZeroToOne) {
    struct Case {
        float set, expected;
    };
    // Values outside the range go to the nearer end, 2 to 1 and -1 to 0. NaN needs its own case
    // because comparisons with it are false, so a plain clamp can let it through; it must become
    // 0.
    const Case cases[] = {{0.5f, 0.5f}, {0, 0},  {1, 1},
                          {2, 1},       {-1, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    auto audio = makeEngine();
    audio->playBackgroundMusic("tone.wav", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        audio->setBackgroundMusicVolume(c.set);
        audio->setEffectsVolume(c.set);
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c.expected);
        EXPECT_EQ(audio->getEffectsVolume(), c.expected);
    }
}

TEST_F(SdlAudioEngineTest, AnEffectIsDecodedOnceAndKeptByName) {
    auto audio = makeEngine();
    writeWav(dir.file("se_hit.wav"), 0.2f);
    audio->preloadEffect("se_hit.wav");
    // With the file gone, both plays can succeed only from the sound decoded by preloadEffect.
    std::remove(dir.file("se_hit.wav").c_str());
    EXPECT_NE(audio->playEffect("se_hit.wav"), 0u);
    EXPECT_NE(audio->playEffect("se_hit.wav"), 0u);
}

TEST_F(SdlAudioEngineTest, MissingOrBrokenFilesLogOnceAndStaySilent) {
    LogCapture log;
    auto audio = makeEngine();
    for (const char* file : {"missing.mp3", "garbage.mp3", "garbage.ogg"}) {
        SCOPED_TRACE(file);
        // Four calls per file, two for music and two for effects, must leave a single log entry,
        // so the two ways of playing share the memory of what has failed.
        for (int attempt = 0; attempt < 2; ++attempt) {
            audio->playBackgroundMusic(file, true);
            EXPECT_FALSE(audio->isBackgroundMusicPlaying());
            EXPECT_EQ(audio->playEffect(file), 0u);
        }
        EXPECT_EQ(log.count(file), 1u) << log.joined();
    }
}

TEST_F(SdlAudioEngineTest, ByDefaultSoundsAreFoundThroughTheAssetRoots) {
    // An installed game has no source tree: its sounds are wherever its pictures are.
    FileUtils::getInstance()->setAssetRoot(dir.path());
    LogCapture log;
    {
        // Built without a lookup function, so names go through the engine's default one. The inner
        // scope ends the engine before the search paths are put back.
        SdlAudioEngine audio;
        audio.playBackgroundMusic("tone.wav", true);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << log.joined();
        EXPECT_EQ(audio.playEffect("game_sonorail_1_battle08.mp3"), 0u)
            << "the bundled assets are not a root now";
    }
    // FileUtils is shared by the whole program, so the scratch folder must not stay its root for
    // later tests.
    FileUtils::getInstance()->resetSearchPaths();
    EXPECT_EQ(log.count("game_sonorail_1_battle08.mp3"), 1u) << log.joined();
}

TEST(SdlAudioEngine, WithoutADeviceEverythingIsSilentAndLoggedOnce) {
    LogCapture log;
    {
        // Declared before the engine, so it is in effect when the device is opened and is undone
        // only after the engine is gone.
        EnvOverride driver("SDL_AUDIODRIVER", "no-such-driver");
        SdlAudioEngine audio;
        EXPECT_FALSE(audio.hasDevice());
        audio.playBackgroundMusic("sounds/whatever.mp3", true);
        audio.pauseBackgroundMusic();
        audio.resumeBackgroundMusic();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        EXPECT_EQ(audio.playEffect("sounds/se.mp3"), 0u);
        // The volume is remembered even with nothing to apply it to, so settings still read back
        // correctly.
        audio.setEffectsVolume(0.3f);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.3f);
    }
    EXPECT_EQ(log.problems().size(), 1u) << log.joined();
}

// SDL's disk driver writes the mixed output (16-bit stereo frames) to a file, so what the
// listener would hear can be checked: the effects volume set after an effect started
// applies to it, and a pan to the left leaves the right side silent.
TEST_F(SdlAudioEngineTest, EffectsVolumeAndPanReachTheMixedOutput) {
    struct Case {
        float pan, volume;
        bool leftHeard, rightHeard;
    };
    const Case cases[] = {{-1, 1, true, false}, {0, 1, true, true}, {0, 0, false, false}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pan " << c.pan << " volume " << c.volume);
        // Each case writes to its own file, so samples of an earlier run cannot be counted.
        const std::string out = dir.file("out" + std::to_string(run++) + ".raw");
        {
            EnvOverride driver("SDL_AUDIODRIVER", "disk");
            EnvOverride file("SDL_DISKAUDIOFILE", out);
            auto audio = makeEngine();
            ASSERT_TRUE(audio->hasDevice());
            // Volume first: the device's thread could mix a chunk between the two calls.
            audio->setEffectsVolume(c.volume);
            ASSERT_NE(audio->playEffect("tone.wav", true, 1.0f, c.pan, 1.0f), 0u);
            // The looping effect is mixed into every chunk: a quarter second of output is plenty.
            constexpr std::uintmax_t kEnough = 44100 * 4 / 4;
            // The device writes from its own thread, so the test polls the file size; the deadline
            // keeps a stalled device from hanging the run.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            std::error_code ec;
            while (std::filesystem::file_size(out, ec) < kEnough &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_GE(std::filesystem::file_size(out, ec), kEnough) << "the device wrote no output";
        }
        // Read after the inner scope, when the engine has been destroyed and no longer adds to the
        // file.
        std::ifstream in(out, std::ios::binary);
        int16_t pair[2];
        size_t left = 0, right = 0;
        while (in.read(reinterpret_cast<char*>(pair), sizeof pair)) {
            // The channels alternate, left first. Silence is exactly zero here, so one non-zero
            // sample is enough to count a side as heard.
            left += pair[0] != 0;
            right += pair[1] != 0;
        }
        EXPECT_EQ(left > 0, c.leftHeard) << left << " non-zero samples on the left";
        EXPECT_EQ(right > 0, c.rightHeard) << right << " non-zero samples on the right";
    }
}

TEST(SdlAudioEngine, PanSplitsTheGainBetweenLeftAndRight) {
    struct Case {
        float pan;
        int left, right;
    };
    // The side panned towards keeps the full 255 and the other falls in proportion: at 0.5 the
    // left gets 255 * 0.5 = 127.5, rounded to 128. A pan of 7 counts as 1, and NaN as the centre.
    const Case cases[] = {{0, 255, 255},
                          {-1, 255, 0},
                          {1, 0, 255},
                          {0.5f, 128, 255},
                          {-0.5f, 255, 128},
                          {7, 0, 255},
                          {std::numeric_limits<float>::quiet_NaN(), 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        const auto p = SdlAudioEngine::panningFor(c.pan);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.right, c.right);
    }
}
