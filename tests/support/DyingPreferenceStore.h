#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/services/MemoryPreferenceStore.h"
#include "services/MirroredPreferenceStore.h"

namespace bb::test {

// A store whose process "dies" after a given number of commits: the game goes on reading and
// writing as usual, but nothing committed after that point reaches what a restart would read
// (durable()). A batch is one commit, as in the real store; a set outside a batch is one too.
class DyingPreferenceStore : public MirroredPreferenceStore {
public:
    // Both views start as a copy of start.
    explicit DyingPreferenceStore(const PreferenceStore& start);

    // From now on, only this many more commits become durable.
    void dieAfter(size_t commits) { commitsLeft_ = commits; }
    size_t commits() const { return commits_; }
    const MemoryPreferenceStore& durable() const { return durable_; }
    // Every key of a store with its type and value, for comparing whole saves.
    static std::map<std::string, std::string> snapshot(const PreferenceStore& store);

    void setBool(std::string_view key, bool value) override;
    void setInt64(std::string_view key, int64_t value) override;
    void setString(std::string_view key, const std::string& value) override;
    void batch(const std::function<void()>& fn) override;

private:
    using Value = std::variant<bool, int64_t, std::string>;
    void write(std::string_view key, Value value);
    void commit();

    MemoryPreferenceStore durable_;
    std::vector<std::pair<std::string, Value>> pending_;
    int depth_ = 0;
    size_t commits_ = 0;
    std::optional<size_t> commitsLeft_;
};

}  // namespace bb::test
