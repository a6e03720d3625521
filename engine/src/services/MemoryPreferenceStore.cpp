/*
 * Keeps preferences in a map whose values are a bool, a 64-bit integer or a string, the last set
 * deciding the type. A missing key gives the caller's fallback; a value of another type is
 * converted by some getters and answered with the fallback by others.
 */
#include "engine/services/MemoryPreferenceStore.h"

namespace bb {

bool MemoryPreferenceStore::getBool(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    if (auto* i = std::get_if<int64_t>(&it->second)) return *i != 0;
    // Only the exact text "true" counts: "1" and "TRUE" read as false, and the fallback is not
    // used once the key exists.
    return std::get<std::string>(it->second) == "true";
}

int64_t MemoryPreferenceStore::getInt64(std::string_view key, int64_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int64_t>(&it->second)) return *i;
    if (auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    // Text is not parsed: a stored "42" gives the fallback.
    return fallback;
}

std::string MemoryPreferenceStore::getString(std::string_view key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    // Numbers and bools are not turned into text here, although entries() does so: a stored 5
    // gives the fallback.
    return fallback;
}

void MemoryPreferenceStore::setBool(std::string_view key, bool value) {
    // The key is copied because the view may not outlive the call; a value of another type is
    // replaced along with its type.
    values_[std::string(key)] = value;
    // Counts calls, including those that store the value already there.
    ++writes_;
}
void MemoryPreferenceStore::setInt64(std::string_view key, int64_t value) {
    values_[std::string(key)] = value;
    ++writes_;
}
void MemoryPreferenceStore::setString(std::string_view key, const std::string& value) {
    values_[std::string(key)] = value;
    ++writes_;
}

bool MemoryPreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<PreferenceStore::Entry> MemoryPreferenceStore::entries() const {
    std::vector<Entry> out;
    for (const auto& [key, value] : values_) {
        if (auto* b = std::get_if<bool>(&value))
            out.push_back({key, Entry::Type::Bool, *b ? "true" : "false"});
        else if (auto* i = std::get_if<int64_t>(&value))
            out.push_back({key, Entry::Type::Int, std::to_string(*i)});
        else
            out.push_back({key, Entry::Type::String, std::get<std::string>(value)});
    }
    return out;
}

}  // namespace bb
