#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

// The game's only persistence: typed keys with a default on read. A set is seen by every read
// at once and reaches the disk in the order it was made, whole with the rest of its batch.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool getBool(std::string_view key, bool fallback) const = 0;
    // Integers are kept in 64 bits (times in seconds outlive 2038). The 32-bit view reads a
    // value outside int's range as the fallback rather than cutting it.
    virtual int64_t getInt64(std::string_view key, int64_t fallback) const = 0;
    int getInt(std::string_view key, int fallback) const {
        const int64_t value = getInt64(key, fallback);
        return value < INT32_MIN || value > INT32_MAX ? fallback : static_cast<int>(value);
    }
    virtual std::string getString(std::string_view key, const std::string& fallback) const = 0;
    virtual void setBool(std::string_view key, bool value) = 0;
    virtual void setInt64(std::string_view key, int64_t value) = 0;
    void setInt(std::string_view key, int value) { setInt64(key, value); }
    virtual void setString(std::string_view key, const std::string& value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;

    // Writes inside fn land together or not at all.
    virtual void batch(const std::function<void()>& fn) = 0;
    // Every set is already on its way to the disk; kept for callers that follow the phone API.
    virtual void flush() {}
    // Waits until every change made so far is on the disk, or until limit has passed; true when
    // nothing is left to write. For the end of the program, tools and tests; never on a frame.
    virtual bool waitUntilWritten(std::chrono::milliseconds limit) {
        (void)limit;
        return true;
    }
    // Called on the main thread when changes could not be written (a full disk, say) and the
    // values went back to what the disk holds. tell is true the first time since a write last
    // succeeded, so a player hears of one problem once.
    using LostWritesListener = std::function<void(bool tell)>;
    virtual void setLostWritesListener(LostWritesListener listener) { (void)listener; }

    // Every key with its value rendered as text, sorted by key (support tools).
    struct Entry {
        std::string key;
        enum class Type { Bool, Int, String } type;
        std::string text;
    };
    virtual std::vector<Entry> entries() const = 0;
    // Writes an entry back with its own type and exact value (copying one store into another).
    void setEntry(const Entry& e) {
        switch (e.type) {
            case Entry::Type::Bool: setBool(e.key, e.text == "true"); break;
            case Entry::Type::Int: setInt64(e.key, std::strtoll(e.text.c_str(), nullptr, 10)); break;
            case Entry::Type::String: setString(e.key, e.text); break;
        }
    }
};

}  // namespace bb
