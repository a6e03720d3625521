// The real program on damaged files: a save, a picture, a particle, a sound, a font or the
// settings file that is missing, cut short or not what its name says. Each case must give a
// warning naming what was wrong and a game that goes on: exit status 0 and a drawn picture.
//
// The pictures, particles, sounds and fonts come from a copy of assets/ (links to the real
// files, the damaged one replaced) that BEARBRAWL_ASSET_DIR makes the only asset root.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "support/Files.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

enum class Damage { Missing, Garbage, Empty, CutInHalf };

// Which run reads the file: the game from the title through home to the gacha's story, or one
// battle with its music, sounds and particles.
// A battle with sound runs in a window (SDL's off-screen video driver): headless runs play none.
enum class Play { Game, Battle, BattleWithSound };

struct BadFile {
    const char* what;
    const char* file;  // an asset name, or "save" / "settings"
    Damage damage;
    Play play;
    const char* logged;  // a fragment of the warning the run must write
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.what; }

const BadFile kBadFiles[] = {
    {"garbage_save", "save", Damage::Garbage, Play::Game, "moved it to"},
    {"save_cut_in_half", "save", Damage::CutInHalf, Play::Game, "moved it to"},
    // An empty file is an empty database to the store: a new game, and nothing was lost to warn of.
    {"empty_save", "save", Damage::Empty, Play::Game, ""},
    {"malformed_settings", "settings", Damage::CutInHalf, Play::Game, "settings.json"},
    {"settings_not_json", "settings", Damage::Garbage, Play::Game, "settings.json"},
    {"missing_title_picture", "title_bg.png", Damage::Missing, Play::Game, "title_bg.png"},
    {"title_picture_not_a_picture", "title_bg.png", Damage::Garbage, Play::Game, "title_bg.png"},
    {"tree_picture_cut_short", "home_tree_eda.png", Damage::CutInHalf, Play::Game, "home_tree_eda.png"},
    {"empty_story_picture", "st_gacha_01.jpg", Damage::Empty, Play::Game, "st_gacha_01.jpg"},
    {"missing_font", "fonts/JKG-M_3.ttf", Damage::Missing, Play::Game, "JKG-M_3.ttf"},
    {"font_not_a_font", "fonts/JKG-M_3.ttf", Damage::Garbage, Play::Game, "JKG-M_3.ttf"},
    {"missing_battle_font", "fonts/HiraKakuProN-W6.ttf", Damage::Missing, Play::Battle,
     "HiraKakuProN-W6.ttf"},
    {"missing_ma_picture", "chara_magamo.png", Damage::Missing, Play::Battle, "chara_magamo.png"},
    {"missing_particle", "particle_girl_cure.plist", Damage::Missing, Play::Battle,
     "particle_girl_cure.plist"},
    {"particle_not_xml", "particle_girl_cure.plist", Damage::Garbage, Play::Battle,
     "particle_girl_cure.plist"},
    {"particle_cut_short", "particle_girl_cure.plist", Damage::CutInHalf, Play::Battle,
     "particle_girl_cure.plist"},
    {"missing_music", "game_sonorail_1_battle08.mp3", Damage::Missing, Play::BattleWithSound,
     "game_sonorail_1_battle08.mp3"},
    {"music_not_mp3", "game_sonorail_1_battle08.mp3", Damage::Garbage, Play::BattleWithSound,
     "game_sonorail_1_battle08.mp3"},
    {"empty_music", "game_sonorail_1_battle08.mp3", Damage::Empty, Play::BattleWithSound,
     "game_sonorail_1_battle08.mp3"},
};

// Title (3.5 s), a tap into home, a harvest, the gacha button (its first visit shows a story).
constexpr const char* kGameScript =
    "wait 3.5\ntap 320 568\nwait 3\ntap 570 600\nwait 3\ntap 410 180\nwait 2\nshot frame.png\n";
constexpr const char* kBattleArgs = "--battle mission02/stage01 --frames 420 --screenshot frame.png";

void damage(const std::string& path, const std::string& original, Damage how) {
    fs::remove(path);
    switch (how) {
        case Damage::Missing: return;
        case Damage::Garbage: test::writeFile(path, "this is not what the name says\n"); return;
        case Damage::Empty: test::writeFile(path, ""); return;
        case Damage::CutInHalf: {
            const std::string bytes = test::readFile(original);
            test::writeFile(path, bytes.substr(0, bytes.size() / 2));
            return;
        }
    }
}

// Every asset as a link to the real one.
void linkAssets(const fs::path& to) {
    const fs::path from = BB_SOURCE_ASSET_DIR;
    fs::create_directories(to);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
}

class BadFiles : public ::testing::TestWithParam<BadFile> {
protected:
    test::ScratchDir dir;
};

TEST_P(BadFiles, GiveAWarningAndAGameThatGoesOn) {
    const BadFile& c = GetParam();
    const fs::path assets = dir.file("assets");
    linkAssets(assets);
    test::writeOpeningClearedSave(dir.file("data"));
    const std::string save = dir.file("data/preferences.db");
    const std::string settings = dir.file("settings.json");
    test::writeFile(settings, R"({"ads": {"enabled": true}, "links": {"blog": "https://example.org/"}})");

    const std::string name = c.file;
    if (name == "save") {
        const std::string intact = dir.file("intact.db");
        fs::copy_file(save, intact);
        damage(save, intact, c.damage);
    } else if (name == "settings") {
        const std::string intact = dir.file("intact.json");
        fs::copy_file(settings, intact);
        damage(settings, intact, c.damage);
    } else {
        damage((assets / name).string(), std::string(BB_SOURCE_ASSET_DIR) + "/" + name, c.damage);
    }

    test::writeFile(dir.file("script.txt"), kGameScript);
    const std::string common = std::string(c.play == Play::BattleWithSound ? "" : "--headless ") +
                               "--renderer software --data-dir data --config settings.json ";
    const test::ProgramRun run = test::runBearbrawl(
        dir.path(),
        common +
            (c.play == Play::Game ? "--input-script script.txt --clock 1700000000 --seed 3" : kBattleArgs),
        {{FileUtils::kAssetDirVariable, assets.string()}, {"SDL_AUDIODRIVER", "dummy"}});

    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
    const std::string fragment = c.logged;
    if (!fragment.empty()) {
        bool warned = false;
        size_t at = 0;
        while (!warned && (at = run.output.find(fragment, at)) != std::string::npos) {
            const size_t lineStart = run.output.rfind('\n', at) + 1;
            warned =
                run.output.compare(lineStart, 3, "[W]") == 0 || run.output.compare(lineStart, 3, "[E]") == 0;
            at += fragment.size();
        }
        EXPECT_TRUE(warned) << "no warning naming " << fragment << ":\n"
                            << run.output << "(" << run.output.size() << " bytes)";
    }
    const Image frame = Image::loadFile(dir.file("frame.png"));
    ASSERT_FALSE(frame.empty()) << run.output;
    EXPECT_GT(test::distinctColours(frame), 50) << "a drawn screen, not a blank one";
}

INSTANTIATE_TEST_SUITE_P(Table, BadFiles, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
}  // namespace bb
