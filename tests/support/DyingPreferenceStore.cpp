/*
 * Keeps two copies of a save: the live one takes each set at once, the durable one changes only
 * when a commit lands. Each set also queues its value, and commit() replays the queue in order, so
 * the last value of a key wins.
 */
#include "DyingPreferenceStore.h"

namespace bb::test {
namespace {

void copyInto(PreferenceStore& to, const PreferenceStore& from) {
    for (const auto& e : from.entries()) to.setEntry(e);
}

}  // namespace

DyingPreferenceStore::DyingPreferenceStore(const PreferenceStore& start) {
    copyInto(live_, start);
    copyInto(durable_, start);
}

std::map<std::string, std::string> DyingPreferenceStore::snapshot(const PreferenceStore& store) {
    std::map<std::string, std::string> out;
    for (const auto& e : store.entries())
        out[e.key] = std::to_string(static_cast<int>(e.type)) + ":" + e.text;
    return out;
}

void DyingPreferenceStore::setBool(std::string_view key, bool value) {
    live_.setBool(key, value);
    write(key, value);
}
void DyingPreferenceStore::setInt64(std::string_view key, int64_t value) {
    live_.setInt64(key, value);
    write(key, value);
}
void DyingPreferenceStore::setString(std::string_view key, const std::string& value) {
    live_.setString(key, value);
    write(key, value);
}

void DyingPreferenceStore::write(std::string_view key, Value value) {
    pending_.emplace_back(std::string(key), std::move(value));
    if (depth_ == 0) commit();
}

void DyingPreferenceStore::batch(const std::function<void()>& fn) {
    ++depth_;
    fn();
    // Only the outermost batch commits, and a batch without writes does not use up a commit.
    if (--depth_ == 0 && !pending_.empty()) commit();
}

void DyingPreferenceStore::commit() {
    ++commits_;
    // Without a limit each commit lands. After dieAfter(2) two land, and the third finds 0 left
    // and drops its queue, though commits_ still counts it.
    const bool lands = !commitsLeft_ || *commitsLeft_ > 0;
    if (commitsLeft_ && *commitsLeft_ > 0) --*commitsLeft_;
    if (lands) {
        for (const auto& [key, value] : pending_) {
            if (const bool* b = std::get_if<bool>(&value))
                durable_.setBool(key, *b);
            else if (const int64_t* i = std::get_if<int64_t>(&value))
                durable_.setInt64(key, *i);
            else
                durable_.setString(key, std::get<std::string>(value));
        }
    }
    pending_.clear();
}

}  // namespace bb::test
