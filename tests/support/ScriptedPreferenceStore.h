#pragma once

#include <deque>
#include <string>
#include <vector>

#include "services/QueuedPreferenceStore.h"

namespace bb::test {

// A queued store whose disk is a script: each write of the queue gets the next outcome (Written
// once the script runs out). The frame pump is the writer, so a test decides when writes happen
// (a Director step, or waitUntilWritten). What was written is kept, commit by commit.
class ScriptedPreferenceStore : public QueuedPreferenceStore {
public:
    using QueuedPreferenceStore::Outcome;
    explicit ScriptedPreferenceStore(const PreferenceStore* start = nullptr);
    ~ScriptedPreferenceStore() override { stopWriter(); }

    // The outcomes of the next writes, in order.
    void script(std::vector<Outcome> outcomes) {
        script_.insert(script_.end(), outcomes.begin(), outcomes.end());
    }
    // While on, every write is lost (a full disk), whatever the script says.
    void refuseAll(bool on) { refuseAll_ = on; }
    // Each written commit as "key=value key=value", in the order written.
    const std::vector<std::string>& written() const { return written_; }
    size_t attempts() const { return attempts_; }

protected:
    Outcome writeCommits(const std::vector<Commit>& commits) override;

private:
    std::deque<Outcome> script_;
    std::vector<std::string> written_;
    size_t attempts_ = 0;
    bool refuseAll_ = false;
};

}  // namespace bb::test
