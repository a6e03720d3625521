#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/MemoryPreferenceStore.h"
#include "services/FramePump.h"
#include "services/MirroredPreferenceStore.h"

namespace bb {

// A store whose frames never wait for the disk. Reads are answered from memory; a set, or a
// whole batch, changes memory at once and becomes one commit in a queue. A writer takes the
// commits in order and writes them, several in one transaction when they have piled up, so the
// file always holds a prefix of what the game did: whole trades, in their order.
//  - A commit that meets a lock held by another program stays queued and is retried, in order.
//  - A commit that cannot be written (a full disk, an I/O error) is lost, and with it every
//    commit queued after it (they were made on top of it): memory goes back to what the file
//    holds, and the lost-writes listener hears of it on the main thread.
// The writer is a thread of its own, or, for a platform without threads, the frame pump, which
// drains the queue once per frame. A backend only writes commits (writeCommits).
class QueuedPreferenceStore : public MirroredPreferenceStore {
public:
    enum class Writer { Thread, FramePump };

    ~QueuedPreferenceStore() override;

    void setBool(std::string_view key, bool value) override;
    void setInt64(std::string_view key, int64_t value) override;
    void setString(std::string_view key, const std::string& value) override;
    // One commit for everything fn sets; nested batches join the outer one. When fn throws,
    // memory goes back to where it was and nothing of it is written.
    void batch(const std::function<void()>& fn) override;
    bool waitUntilWritten(std::chrono::milliseconds limit) override;
    void setLostWritesListener(LostWritesListener listener) override { lostListener_ = std::move(listener); }

    // Commits made but not yet written.
    size_t queuedCommits() const;

protected:
    struct Change {
        std::string key;
        Entry::Type type = Entry::Type::Int;
        int64_t number = 0;
        std::string text;
    };
    using Commit = std::vector<Change>;
    enum class Outcome { Written, Busy, Lost };

    QueuedPreferenceStore() = default;
    // Memory starts from what the file holds; from now on commits are written by writer.
    void startWith(const std::vector<Entry>& entries, Writer writer);
    // Writes the commits in one transaction: all of them or none. Runs on the writer.
    virtual Outcome writeCommits(const std::vector<Commit>& commits) = 0;
    // Gives the queue a last chance to be written, then ends the writer. A subclass calls it
    // first thing in its destructor, while writeCommits still has what it needs.
    void stopWriter();

private:
    void change(Change c);
    void push(Commit commit);
    // One attempt at the queue's head; mutex_ held (and released while writing).
    Outcome writeQueued(std::unique_lock<std::mutex>& lock);
    void runThread();
    bool pumpTick();
    // Puts memory back to what the file holds after a lost commit; tells the listener.
    void takeBackLost(bool tell);

    // live_ is the main thread's: what the game sees.
    MemoryPreferenceStore durable_;  // under mutex_: what the file holds
    int batchDepth_ = 0;
    Commit batch_;
    LostWritesListener lostListener_;
    Writer writer_ = Writer::Thread;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Commit> queue_;
    bool writing_ = false;  // the writer holds a copy of the queue's head
    bool lost_ = false;     // a commit was lost; the queue waits for the main thread
    bool stopping_ = false;
    bool wroteSinceTold_ = true;
    std::thread thread_;
    std::optional<FramePump> pump_;
};

}  // namespace bb
