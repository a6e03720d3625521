/*
 * Scans the C++ sources under game/ for string literals that look like asset file names and checks
 * that FileUtils can find every one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/FileUtils.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

// Every asset file name written as a literal in the game's sources, format strings and the
// screenshot the battle writes at run time aside.
std::set<std::string> assetLiteralsInGameSources() {
    const fs::path root = fs::path(BB_TEST_SOURCE_DIR).parent_path() / "game";
    // The quotes sit right against the pattern, so the whole literal has to be a plain name.
    // "ui_help_status.png" matches, while a format string drops out because % is not in the
    // character class.
    const std::regex literal(R"re("([A-Za-z0-9_./-]+\.(png|jpg|plist|mp3|ttf))")re");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    names.erase("jp_co_wren_kelp_screenshot_clear.jpg");
    return names;
}

TEST(AssetNames, EveryAssetTheGameNamesShips) {
    const std::set<std::string> names = assetLiteralsInGameSources();
    // Without this floor, a scan that matched nothing would leave the loop below empty and the
    // test would pass.
    ASSERT_GT(names.size(), 100u) << "the game's sources name far more assets than this";
    for (const std::string& name : names)
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(name))
            << name << " is named in game/ but not in assets/";
}

}  // namespace
}  // namespace bb
