#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

// The game's only persistence: typed keys with a default on read. Every set is durable
// when it returns.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool getBool(std::string_view key, bool fallback) const = 0;
    virtual int getInt(std::string_view key, int fallback) const = 0;
    virtual std::string getString(std::string_view key, const std::string& fallback) const = 0;
    virtual void setBool(std::string_view key, bool value) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setString(std::string_view key, const std::string& value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;

    // Writes inside fn land together or not at all.
    virtual void batch(const std::function<void()>& fn) = 0;
    // Every set is already committed; kept for callers that follow the phone API.
    virtual void flush() {}

    // Every key with its value rendered as text, sorted by key (support tools).
    struct Entry {
        std::string key;
        enum class Type { Bool, Int, String } type;
        std::string text;
    };
    virtual std::vector<Entry> entries() const = 0;
};

}  // namespace bb
