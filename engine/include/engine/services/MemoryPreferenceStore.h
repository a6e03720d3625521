#pragma once

#include <cstdint>
#include <map>
#include <variant>

#include "engine/services/PreferenceStore.h"

namespace bb {

// A store that lives in memory only: the default before a real one is installed, and
// the test double.
class MemoryPreferenceStore : public PreferenceStore {
public:
    bool getBool(std::string_view key, bool fallback) const override;
    int64_t getInt64(std::string_view key, int64_t fallback) const override;
    std::string getString(std::string_view key, const std::string& fallback) const override;
    void setBool(std::string_view key, bool value) override;
    void setInt64(std::string_view key, int64_t value) override;
    void setString(std::string_view key, const std::string& value) override;
    bool hasKey(std::string_view key) const override;
    void batch(const std::function<void()>& fn) override { fn(); }
    std::vector<Entry> entries() const override;

    size_t writeCount() const { return writes_; }
    // True when key holds exactly this value with this type.
    bool holds(std::string_view key, bool value) const { return holdsValue(key, Value(value)); }
    bool holds(std::string_view key, int64_t value) const { return holdsValue(key, Value(value)); }
    bool holds(std::string_view key, const std::string& value) const { return holdsValue(key, Value(value)); }

private:
    using Value = std::variant<bool, int64_t, std::string>;
    bool holdsValue(std::string_view key, const Value& value) const {
        const auto it = values_.find(key);
        return it != values_.end() && it->second == value;
    }
    std::map<std::string, Value, std::less<>> values_;
    size_t writes_ = 0;
};

}  // namespace bb
