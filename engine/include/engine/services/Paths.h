#pragma once

#include <string>
#include <string_view>

#include "engine/services/Environment.h"

namespace bb {

// Where the user's files live. The data directory holds the preference store, screenshots and
// shares; the config file holds the settings. Resolution, first match wins:
//   data:   --data-dir DIR, BEARBRAWL_DATA_DIR, $XDG_DATA_HOME/bearbrawl, ~/.local/share/bearbrawl
//   config: --config FILE, BEARBRAWL_CONFIG, $XDG_CONFIG_HOME/bearbrawl/settings.json,
//           ~/.config/bearbrawl/settings.json
// Relative XDG variables are ignored, as the XDG base directory rules require.
class Paths {
public:
    // The flags as the app parsed them; empty when not given.
    static Paths resolve(const std::string& dataDirFlag, const std::string& configFileFlag,
                         const Environment& env = Environment::system());

    const std::string& dataDir() const { return dataDir_; }
    const std::string& configFile() const { return configFile_; }
    std::string preferencesFile() const { return dataDir_ + "/preferences.db"; }
    std::string sharesDir() const { return dataDir_ + "/shares"; }

    // Creates dir and any missing parents readable by the owner only (0700). Existing directories
    // keep their mode. True when dir is a directory afterwards.
    static bool makePrivateDirectory(const std::string& dir);
    // Replaces path with contents through a temporary file and a rename, so a crash leaves either
    // the old or the new file. A file created here is readable by the owner only (0600).
    static bool writePrivateFile(const std::string& path, std::string_view contents);
    static std::string parentOf(const std::string& path);

private:
    std::string dataDir_;
    std::string configFile_;
};

}  // namespace bb
