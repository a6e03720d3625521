#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/QueuedPreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bb {

// The preference store of the desktop game: one SQLite file, one row per key with its type.
//
// Commits are written by a thread of their own (QueuedPreferenceStore): a frame never waits for
// the disk, nor for a lock another program holds on the file. Durability: WAL journal with
// synchronous=FULL, so a written commit survives a killed process and a power cut; the file
// always holds the commits in the order they were made, each whole. At the end the store waits
// a few seconds for what is still queued.
//
// Reading a key as another type than it was written:
//   bool   <- int: value != 0;   bool <- string: text == "true"
//   int    <- bool: 0 or 1;      int  <- string: the fallback
//   string <- bool or int: the fallback
//
// A file that cannot be used (unreadable, not a database, damaged, another program's schema, a
// newer schema) is renamed aside with a timestamp, and a fresh store starts in its place; one
// log line names both files. A file that can be read but not written is carried over whole into
// the fresh store. When no file can be created at all the store keeps the values in memory for
// this session and says so in the log.
class SqlitePreferenceStore : public QueuedPreferenceStore {
public:
    static std::shared_ptr<SqlitePreferenceStore> open(const std::string& path);
    // Every entry of the file, without moving anything aside or logging; nothing when the file
    // cannot be read as a store (why says what is wrong). An absent or empty file reads as empty.
    static std::optional<std::vector<Entry>> readEntries(const std::string& path, std::string& why);
    ~SqlitePreferenceStore() override;

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // False when the store fell back to memory because no file could be used.
    bool isPersistent() const { return persistent_; }
    // Runs on the writer after every transaction that reached the file (the browser copies the
    // file to its own storage then). Set it before the first write.
    void setCommittedHook(std::function<void()> hook) { committed_ = std::move(hook); }
    const std::string& path() const { return path_; }
    // Where a damaged file was moved on open; empty when none was.
    const std::string& movedAsidePath() const { return movedAside_; }

    SqlitePreferenceStore() = default;  // use open()

protected:
    Outcome writeCommits(const std::vector<Commit>& commits) override;

private:
    struct Fault;
    Fault attach(const std::string& path);
    Fault checkContents(bool& empty);
    bool configure(bool createSchema);
    bool prepareStatements();
    void closeDatabase();
    void recoverFrom(const Fault& fault);
    void useMemory();
    std::vector<Entry> readAll() const;
    bool writeChange(const Change& change);
    bool exec(const char* sql);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    std::string path_;
    std::function<void()> committed_;
    std::string movedAside_;
    bool persistent_ = false;
};

}  // namespace bb
