#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/MemoryPreferenceStore.h"

namespace bb {

// A store whose reads are all answered from a copy in memory (live_) that its sets keep up to
// date at once; what reaches the disk, and when, is up to the subclass.
class MirroredPreferenceStore : public PreferenceStore {
public:
    bool getBool(std::string_view key, bool fallback) const override { return live_.getBool(key, fallback); }
    int64_t getInt64(std::string_view key, int64_t fallback) const override {
        return live_.getInt64(key, fallback);
    }
    std::string getString(std::string_view key, const std::string& fallback) const override {
        return live_.getString(key, fallback);
    }
    bool hasKey(std::string_view key) const override { return live_.hasKey(key); }
    std::vector<Entry> entries() const override { return live_.entries(); }

protected:
    MemoryPreferenceStore live_;  // what the game sees
};

}  // namespace bb
