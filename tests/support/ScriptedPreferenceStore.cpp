/*
 * Plays the disk for the queued store: each write attempt takes the next scripted outcome, and
 * only successful ones are recorded as text.
 */
#include "ScriptedPreferenceStore.h"

namespace bb::test {

ScriptedPreferenceStore::ScriptedPreferenceStore(const PreferenceStore* start) {
    startWith(start ? start->entries() : std::vector<Entry>{}, Writer::FramePump);
}

ScriptedPreferenceStore::Outcome ScriptedPreferenceStore::writeCommits(const std::vector<Commit>& commits) {
    ++attempts_;
    Outcome outcome = script_.empty() ? Outcome::Written : script_.front();
    if (!script_.empty()) script_.pop_front();
    // Applied after the script entry has been taken, so a refused write still uses up one scripted
    // outcome.
    if (refuseAll_) outcome = Outcome::Lost;
    if (outcome != Outcome::Written) return outcome;
    for (const Commit& commit : commits) {
        std::string text;
        for (const Change& c : commit) {
            if (!text.empty()) text += ' ';
            text += c.key + "=" + (c.type == Entry::Type::String ? c.text : std::to_string(c.number));
        }
        written_.push_back(text);
    }
    return outcome;
}

}  // namespace bb::test
