/*
 * Checks where the data directory and settings file end up for a table of flags and variables,
 * each case resolved from its own map. The directories for preferences and shares are then
 * expected under the data directory.
 */
#include <gtest/gtest.h>

#include "engine/services/Paths.h"

using namespace bb;

namespace {

struct PathCase {
    const char* name;
    const char* dataFlag;
    const char* configFlag;
    std::map<std::string, std::string> env;
    const char* dataDir;
    const char* configFile;
};

TEST(Paths, FlagThenVariableThenXdgThenHome) {
    const std::map<std::string, std::string> home = {{"HOME", "/home/p"}};
    // insert keeps keys already present, so a HOME given by a case would win over the default one.
    const auto plus = [&](std::map<std::string, std::string> more) {
        more.insert(home.begin(), home.end());
        return more;
    };
    // Lower-ranked sources stay set in the later cases to show they lose: "variables" also sets
    // XDG_DATA_HOME to /x/data, yet expects /env/data.
    const PathCase cases[] = {
        {"home only", "", "", home, "/home/p/.local/share/bearbrawl",
         "/home/p/.config/bearbrawl/settings.json"},
        {"xdg", "", "", plus({{"XDG_DATA_HOME", "/x/data"}, {"XDG_CONFIG_HOME", "/x/conf"}}),
         "/x/data/bearbrawl", "/x/conf/bearbrawl/settings.json"},
        {"relative xdg is ignored", "", "", plus({{"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "conf"}}),
         "/home/p/.local/share/bearbrawl", "/home/p/.config/bearbrawl/settings.json"},
        {"variables", "", "",
         plus({{"XDG_DATA_HOME", "/x/data"},
               {"BEARBRAWL_DATA_DIR", "/env/data"},
               {"BEARBRAWL_CONFIG", "/env/s.json"}}),
         "/env/data", "/env/s.json"},
        {"flags win", "/flag/data", "/flag/s.json",
         plus({{"BEARBRAWL_DATA_DIR", "/env/data"}, {"BEARBRAWL_CONFIG", "/env/s.json"}}), "/flag/data",
         "/flag/s.json"},
        {"relative flag kept as given", "saves", "", home, "saves",
         "/home/p/.config/bearbrawl/settings.json"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Paths paths = Paths::resolve(c.dataFlag, c.configFlag, Environment::of(c.env));
        EXPECT_EQ(paths.dataDir(), c.dataDir);
        EXPECT_EQ(paths.configFile(), c.configFile);
        // Follows the data directory however it was chosen: "saves" gives saves/preferences.db.
        EXPECT_EQ(paths.preferencesFile(), std::string(c.dataDir) + "/preferences.db");
        EXPECT_EQ(paths.sharesDir(), std::string(c.dataDir) + "/shares");
    }
}

}  // namespace
