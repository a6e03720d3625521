// The generated sound files (tools/assets/sound.py), decoded by SDL_mixer exactly as the game decodes
// them: every sound the game names is listed in assets-src/sound/sounds.tsv, every listed file lasts as
// long as its kind should, is audible and unclipped, and a music file loops without a gap or a click.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = BB_SOURCE_ASSET_DIR;
const fs::path kRoot = kAssets.parent_path();
constexpr int kRate = 44100;

struct Listed {
    std::string name;
    std::string kind;
};

// Same bounds as the generator enforces; a file outside them was not rebuilt or was replaced.
struct KindRule {
    double minSeconds, maxSeconds;
    double minRmsDb;  // quieter than this over the whole file counts as silent
};
const std::map<std::string, KindRule> kKinds = {
    {"effect", {0.1, 1.5, -30.0}},
    {"jingle", {1.0, 2.0, -30.0}},
    {"music", {30.0, 90.0, -26.0}},
};

std::vector<Listed> readList() {
    std::vector<Listed> out;
    std::ifstream in(kRoot / "assets-src" / "sound" / "sounds.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cols(line);
        Listed row;
        std::getline(cols, row.name, '\t');
        std::getline(cols, row.kind, '\t');
        out.push_back(row);
    }
    return out;
}

// Interleaved stereo 16-bit samples as the mixer holds them.
struct Pcm {
    std::vector<int16_t> samples;
    size_t frames() const { return samples.size() / 2; }
    double seconds() const { return static_cast<double>(frames()) / kRate; }
};

double toDb(double linear) { return 20.0 * std::log10(std::max(linear, 1e-9)); }

// RMS in dBFS of frames [from, to).
double rmsDb(const Pcm& pcm, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from * 2; i < to * 2; ++i) sum += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
    return toDb(std::sqrt(sum / std::max<size_t>(1, (to - from) * 2)) / 32768.0);
}

// The string literals ending in ".mp3" in a source text.
std::vector<std::string> mp3Literals(const std::string& text) {
    const auto nameChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || (c != 0 && std::strchr("_./-", c));
    };
    std::vector<std::string> out;
    for (size_t end = text.find(".mp3\""); end != std::string::npos; end = text.find(".mp3\"", end + 1)) {
        size_t begin = end;
        while (begin > 0 && nameChar(text[begin - 1])) --begin;
        if (begin > 0 && text[begin - 1] == '"') out.push_back(text.substr(begin, end + 4 - begin));
    }
    return out;
}

class SoundAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 2048), 0) << Mix_GetError();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        // At the files' own rate and layout the decoded chunk is the file's samples, unconverted.
        ASSERT_EQ(rate, kRate);
        ASSERT_EQ(channels, 2);
        ASSERT_EQ(format, AUDIO_S16SYS);
        list = readList();
        ASSERT_FALSE(list.empty()) << "no sounds listed";
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static bool decode(const std::string& name, Pcm& out) {
        Mix_Chunk* chunk = Mix_LoadWAV((kAssets / name).string().c_str());
        if (!chunk) return false;
        const auto* begin = reinterpret_cast<const int16_t*>(chunk->abuf);
        out.samples.assign(begin, begin + chunk->alen / sizeof(int16_t));
        Mix_FreeChunk(chunk);
        return true;
    }

    std::vector<Listed> list;
};

}  // namespace

TEST_F(SoundAssetsTest, EveryListedSoundDecodesWithTheLengthAndLevelOfItsKind) {
    for (const Listed& row : list) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(kKinds.count(row.kind)) << "unknown kind " << row.kind;
        const KindRule& rule = kKinds.at(row.kind);
        Pcm pcm;
        ASSERT_TRUE(decode(row.name, pcm)) << Mix_GetError();
        EXPECT_GE(pcm.seconds(), rule.minSeconds);
        EXPECT_LE(pcm.seconds(), rule.maxSeconds);
        EXPECT_GT(rmsDb(pcm, 0, pcm.frames()), rule.minRmsDb) << "too quiet to hear";
        const auto [lo, hi] = std::minmax_element(pcm.samples.begin(), pcm.samples.end());
        EXPECT_GT(*lo, INT16_MIN) << "clipped";
        EXPECT_LT(*hi, INT16_MAX) << "clipped";
        // Music streams through the music channel rather than being decoded up front.
        Mix_Music* music = Mix_LoadMUS((kAssets / row.name).string().c_str());
        EXPECT_NE(music, nullptr) << Mix_GetError();
        if (music) Mix_FreeMusic(music);
    }
}

// A decoder that kept the encoder's delay and padding would put silence at both ends of the loop; a
// loop whose end does not lead into its start clicks at the join. Both are measured on the decoded
// samples: the ends must be as loud as music, and the step from the last sample to the first no bigger
// than the steps the music takes anyway.
TEST_F(SoundAssetsTest, MusicLoopsWithoutAGapOrAClick) {
    const size_t edge = kRate / 200;  // 5 ms
    int checked = 0;
    for (const Listed& row : list) {
        if (row.kind != "music") continue;
        SCOPED_TRACE(row.name);
        Pcm pcm;
        ASSERT_TRUE(decode(row.name, pcm)) << Mix_GetError();
        const size_t n = pcm.frames();
        ASSERT_GT(n, 2 * edge);
        EXPECT_GT(rmsDb(pcm, 0, edge), -40.0) << "silence at the start of the loop";
        EXPECT_GT(rmsDb(pcm, n - edge, n), -40.0) << "silence at the end of the loop";
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<int> steps;
            steps.reserve(n - 1);
            for (size_t i = 1; i < n; ++i)
                steps.push_back(std::abs(pcm.samples[i * 2 + ch] - pcm.samples[(i - 1) * 2 + ch]));
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
            const int usual = steps[steps.size() * 999 / 1000];
            const int join = std::abs(pcm.samples[ch] - pcm.samples[(n - 1) * 2 + ch]);
            EXPECT_LE(join, usual) << "channel " << ch << " jumps at the loop point";
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(SoundAssetsTest, SoundsInAssetsAndSoundsTheGamePlaysAreAllListed) {
    std::set<std::string> listed;
    for (const Listed& row : list) EXPECT_TRUE(listed.insert(row.name).second) << row.name << " listed twice";

    for (const auto& entry : fs::directory_iterator(kAssets)) {
        if (entry.path().extension() != ".mp3") continue;
        EXPECT_TRUE(listed.count(entry.path().filename().string()))
            << entry.path().filename() << " is in assets/ but not in sounds.tsv";
    }
    // A sound name in the game's code that no file answers to would play nothing, silently.
    int named = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "game")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& name : mp3Literals(text)) {
            EXPECT_TRUE(listed.count(name))
                << name << " (" << entry.path().filename() << ") is not a listed sound";
            ++named;
        }
    }
    EXPECT_GT(named, 0) << "found no sound names in game/";
}
