#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/services/MemoryPreferenceStore.h"

namespace bb::test {

// A store whose process "dies" after a given number of commits: the game goes on reading and
// writing as usual, but nothing committed after that point reaches what a restart would read
// (durable()). A batch is one commit, as in the real store; a set outside a batch is one too.
class DyingPreferenceStore : public PreferenceStore {
public:
    // Both views start as a copy of start.
    explicit DyingPreferenceStore(const PreferenceStore& start);

    // From now on, only this many more commits become durable.
    void dieAfter(size_t commits) { commitsLeft_ = commits; }
    size_t commits() const { return commits_; }
    const MemoryPreferenceStore& durable() const { return durable_; }
    // Every key of a store with its type and value, for comparing whole saves.
    static std::map<std::string, std::string> snapshot(const PreferenceStore& store);

    bool getBool(std::string_view key, bool fallback) const override { return live_.getBool(key, fallback); }
    int64_t getInt64(std::string_view key, int64_t fallback) const override {
        return live_.getInt64(key, fallback);
    }
    std::string getString(std::string_view key, const std::string& fallback) const override {
        return live_.getString(key, fallback);
    }
    bool hasKey(std::string_view key) const override { return live_.hasKey(key); }
    void setBool(std::string_view key, bool value) override;
    void setInt64(std::string_view key, int64_t value) override;
    void setString(std::string_view key, const std::string& value) override;
    void batch(const std::function<void()>& fn) override;
    std::vector<Entry> entries() const override { return live_.entries(); }

private:
    using Value = std::variant<bool, int64_t, std::string>;
    void write(std::string_view key, Value value);
    void commit();

    MemoryPreferenceStore live_, durable_;
    std::vector<std::pair<std::string, Value>> pending_;
    int depth_ = 0;
    size_t commits_ = 0;
    std::optional<size_t> commitsLeft_;
};

}  // namespace bb::test
