#include "services/QueuedPreferenceStore.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"

namespace bb {
namespace {

// Commits written in one transaction at most: a long queue (a save locked for minutes) is
// worked through in bounded steps.
constexpr size_t kMaxCommitsPerWrite = 256;
// How long a busy file is left alone before the next try; doubles up to the cap.
constexpr std::chrono::milliseconds kFirstRetry{10};
constexpr std::chrono::milliseconds kLastRetry{500};
// At the end of the program, how long a locked file is waited for.
constexpr std::chrono::seconds kExitWait{5};

void apply(MemoryPreferenceStore& to, const std::string& key, PreferenceStore::Entry::Type type,
           int64_t number, const std::string& text) {
    switch (type) {
        case PreferenceStore::Entry::Type::Bool: to.setBool(key, number != 0); break;
        case PreferenceStore::Entry::Type::Int: to.setInt64(key, number); break;
        case PreferenceStore::Entry::Type::String: to.setString(key, text); break;
    }
}

}  // namespace

QueuedPreferenceStore::~QueuedPreferenceStore() {
    // A subclass stops the writer; this only keeps a forgotten thread from ending the program.
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
}

void QueuedPreferenceStore::startWith(const std::vector<Entry>& entries, Writer writer) {
    for (const Entry& e : entries) {
        live_.setEntry(e);
        durable_.setEntry(e);
    }
    writer_ = writer;
    pump_.emplace([this](float) { return pumpTick(); });
    if (writer == Writer::Thread) thread_ = std::thread([this] { runThread(); });
}

// A set that changes nothing makes no commit: screens that write a flag as they open would
// otherwise keep the disk busy (and, on a full disk, undo themselves).
void QueuedPreferenceStore::setBool(std::string_view key, bool value) {
    if (live_.holds(key, value)) return;
    live_.setBool(key, value);
    change({std::string(key), Entry::Type::Bool, value ? 1 : 0, {}});
}

void QueuedPreferenceStore::setInt64(std::string_view key, int64_t value) {
    if (live_.holds(key, value)) return;
    live_.setInt64(key, value);
    change({std::string(key), Entry::Type::Int, value, {}});
}

void QueuedPreferenceStore::setString(std::string_view key, const std::string& value) {
    if (live_.holds(key, value)) return;
    live_.setString(key, value);
    change({std::string(key), Entry::Type::String, 0, value});
}

void QueuedPreferenceStore::change(Change c) {
    if (batchDepth_ > 0) {
        batch_.push_back(std::move(c));
        return;
    }
    Commit commit;
    commit.push_back(std::move(c));
    push(std::move(commit));
}

void QueuedPreferenceStore::batch(const std::function<void()>& fn) {
    if (batchDepth_ > 0) {
        ++batchDepth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{batchDepth_};
        fn();
        return;
    }
    // Memory as it was, for a batch that does not finish.
    const MemoryPreferenceStore before = live_;
    batchDepth_ = 1;
    struct Finish {
        QueuedPreferenceStore& store;
        const MemoryPreferenceStore& before;
        ~Finish() {
            store.batchDepth_ = 0;
            Commit commit = std::move(store.batch_);
            store.batch_.clear();
            if (std::uncaught_exceptions() > 0) {
                store.live_ = before;
                return;
            }
            if (!commit.empty()) store.push(std::move(commit));
        }
    } finish{*this, before};
    fn();
}

void QueuedPreferenceStore::push(Commit commit) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(commit));
    }
    changed_.notify_all();
    if (pump_) pump_->start();
}

size_t QueuedPreferenceStore::queuedCommits() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

QueuedPreferenceStore::Outcome QueuedPreferenceStore::writeQueued(std::unique_lock<std::mutex>& lock) {
    const size_t n = std::min(queue_.size(), kMaxCommitsPerWrite);
    const std::vector<Commit> head(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    writing_ = true;
    lock.unlock();
    const Outcome outcome = writeCommits(head);
    lock.lock();
    writing_ = false;
    if (outcome == Outcome::Written) {
        for (const Commit& commit : head)
            for (const Change& c : commit) apply(durable_, c.key, c.type, c.number, c.text);
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
        wroteSinceTold_ = true;
    } else if (outcome == Outcome::Lost) {
        lost_ = true;
    }
    changed_.notify_all();
    return outcome;
}

void QueuedPreferenceStore::runThread() {
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds retry{0};
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || (!queue_.empty() && !lost_); });
        if (stopping_) return;
        if (writeQueued(lock) != Outcome::Busy) {
            retry = std::chrono::milliseconds{0};
            continue;
        }
        retry = std::clamp(retry * 2, kFirstRetry, kLastRetry);
        changed_.wait_for(lock, retry, [&] { return stopping_; });
    }
}

// Main thread, once per frame while commits are queued: hears of lost commits and, without a
// thread, writes.
bool QueuedPreferenceStore::pumpTick() {
    std::unique_lock lock(mutex_);
    if (writer_ == Writer::FramePump && !queue_.empty() && !lost_) writeQueued(lock);
    const bool lost = lost_;
    const bool more = !queue_.empty();
    lock.unlock();
    if (lost) takeBackLost(true);
    return more && !lost;
}

void QueuedPreferenceStore::takeBackLost(bool tell) {
    size_t dropped = 0;
    {
        std::lock_guard lock(mutex_);
        if (!lost_) return;
        dropped = queue_.size();
        queue_.clear();
        lost_ = false;
        live_ = durable_;
        tell = tell && wroteSinceTold_;
        if (tell) wroteSinceTold_ = false;
    }
    changed_.notify_all();
    logWarn("preferences: %zu change(s) could not be saved and were undone", dropped);
    if (lostListener_) lostListener_(tell);
}

bool QueuedPreferenceStore::waitUntilWritten(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    const auto settled = [&] { return (queue_.empty() && !writing_) || lost_; };
    if (writer_ == Writer::Thread) {
        changed_.wait_until(lock, deadline, settled);
    } else {
        while (!settled() && std::chrono::steady_clock::now() < deadline) {
            if (writeQueued(lock) == Outcome::Busy) changed_.wait_for(lock, kFirstRetry);
        }
    }
    const bool lost = lost_;
    const bool done = queue_.empty() && !lost;
    lock.unlock();
    if (lost) takeBackLost(true);
    return done;
}

void QueuedPreferenceStore::stopWriter() {
    if (!pump_) return;       // never started
    lostListener_ = nullptr;  // the game is going away: nobody to tell
    const bool written = waitUntilWritten(kExitWait);
    {
        std::lock_guard lock(mutex_);
        if (!written && !queue_.empty())
            logError("preferences: %zu change(s) could not be saved before the end: the file stayed locked",
                     queue_.size());
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    pump_.reset();
}

}  // namespace bb
