#pragma once

#include <memory>
#include <string>

#include "engine/services/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bb {

// The preference store of the desktop game: one SQLite file, one row per key with its type.
//
// Durability: WAL journal with synchronous=FULL. A set outside a batch is its own transaction
// and is committed (and the WAL fsynced) before it returns, so neither a killed process nor a
// power cut loses a write that returned. The game writes a few keys per player action, so an
// fsync per write costs nothing the player could notice.
//
// Reading a key as another type than it was written:
//   bool   <- int: value != 0;   bool <- string: text == "true"
//   int    <- bool: 0 or 1;      int  <- string: the fallback
//   string <- bool or int: the fallback
//
// A file that cannot be used (unreadable, not a database, damaged, another program's schema, a
// newer schema) is renamed aside with a timestamp, and a fresh store starts in its place; one
// log line names both files. When no file can be created at all the store keeps the values in
// memory for this session and says so in the log.
class SqlitePreferenceStore : public PreferenceStore {
public:
    static std::shared_ptr<SqlitePreferenceStore> open(const std::string& path);
    ~SqlitePreferenceStore() override;

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool getBool(std::string_view key, bool fallback) const override;
    int getInt(std::string_view key, int fallback) const override;
    std::string getString(std::string_view key, const std::string& fallback) const override;
    void setBool(std::string_view key, bool value) override;
    void setInt(std::string_view key, int value) override;
    void setString(std::string_view key, const std::string& value) override;
    bool hasKey(std::string_view key) const override;
    // One transaction around fn; nested batches join the outer one. When any write inside fails
    // the whole batch is rolled back.
    void batch(const std::function<void()>& fn) override;
    std::vector<Entry> entries() const override;

    // False when the store fell back to memory because no file could be used.
    bool isPersistent() const { return persistent_; }
    const std::string& path() const { return path_; }
    // Where a damaged file was moved on open; empty when none was.
    const std::string& movedAsidePath() const { return movedAside_; }

    SqlitePreferenceStore() = default;  // use open()

private:
    struct Fault;
    struct Row;
    Fault attach(const std::string& path);
    Fault checkContents(bool& empty);
    bool configure(bool createSchema);
    bool prepareStatements();
    void closeDatabase();
    void recoverFrom(const Fault& fault);
    void useMemory();
    bool readRow(std::string_view key, Row& row) const;
    void write(std::string_view key, int type, long long number, const std::string* text);
    bool exec(const char* sql);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    std::string path_;
    std::string movedAside_;
    bool persistent_ = false;
    int batchDepth_ = 0;
    bool batchOpen_ = false;    // BEGIN succeeded
    bool batchFailed_ = false;  // a write inside failed, or BEGIN did
};

}  // namespace bb
