#pragma once

#include <string>

namespace bb {

class PreferenceStore;

// The designer and support views of the game's data, as JSON for diffs and bug reports.
class CatalogueDump {
public:
    // The catalogue as the loaded game manager and the factories build it for the current
    // save: missions, events, enemies, characters, bear stamps, gachas, stories, default bear.
    static std::string catalogueJson();
    // Every key of the store with its typed value, sorted by key.
    static std::string saveJson(const PreferenceStore& store);
};

}  // namespace bb
