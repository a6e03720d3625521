#include "services/sqlite/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

#include "engine/base/Log.h"
#include "engine/services/Paths.h"

namespace bb {
namespace {

// The browser has no threads: there the frame pump writes the commits.
#ifdef __EMSCRIPTEN__
constexpr auto kWriter = QueuedPreferenceStore::Writer::FramePump;
#else
constexpr auto kWriter = QueuedPreferenceStore::Writer::Thread;
#endif

// "BBps" in the file header marks the file as ours; user_version is the schema revision.
constexpr int kApplicationId = 0x42427073;
constexpr int kSchemaVersion = 1;
// Opening waits a little for another program's write to end; the writer hardly waits at all (it
// tries again later instead, off the frame path).
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kWriterBusyTimeoutMs = 5;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('bool', 'int', 'string')),"
    " value"  // no affinity: integers stay integers, text stays text
    ") WITHOUT ROWID";

enum RowType { kBool, kInt, kString };
constexpr const char* kTypeNames[] = {"bool", "int", "string"};

// Files that belong to the main file; a stale WAL must never be replayed into a fresh store.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-journal"};

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Settles "not a database" without letting SQLite open the file: opening may reset a journal
// beside it that belongs to the user's file, and that journal is moved aside with it.
bool lacksDatabaseHeader(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminator
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return false;
    char header[sizeof kMagic] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;  // unreadable: SQLite reports it
    const size_t n = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return n != sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

std::string freeAsideName(const std::string& path) {
    const std::string base = path + ".broken-" + timestamp();
    std::string candidate = base;
    for (int n = 2; exists(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Moves the file and its journal out of the way; returns the new name, empty on failure.
std::string moveAside(const std::string& path) {
    const std::string aside = freeAsideName(path);
    if (rename(path.c_str(), aside.c_str()) != 0) return {};
    for (const char* suffix : kCompanionSuffixes) {
        const std::string companion = path + suffix;
        if (exists(companion)) rename(companion.c_str(), (aside + suffix).c_str());
    }
    unlink((path + "-shm").c_str());  // only an index of the WAL; rebuilt on open
    return aside;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Runs a statement that yields one value (a pragma or a count); false on any error.
bool queryOne(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    const bool ok = sqlite3_step(stmt) == SQLITE_ROW;
    if (ok) out = columnText(stmt, 0);
    sqlite3_finalize(stmt);
    return ok;
}

// Errors that say the file itself is bad, as opposed to a busy lock, a full disk or an I/O error,
// which leave the file alone.
bool blamesTheFile(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY: return true;
        default: return false;
    }
}

// Resets a statement when the scope ends, whatever path the caller took.
struct StatementScope {
    explicit StatementScope(sqlite3_stmt* s) : stmt(s) {}
    StatementScope(const StatementScope&) = delete;  // one reset per use of the statement
    StatementScope& operator=(const StatementScope&) = delete;
    sqlite3_stmt* stmt;
    ~StatementScope() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// One stored row as read.
struct Row {
    RowType type = kString;
    long long number = 0;
    std::string text;

    static Row from(sqlite3_stmt* stmt, int typeColumn, int valueColumn) {
        Row row;
        const std::string type = columnText(stmt, typeColumn);
        if (type == "bool")
            row.type = kBool;
        else if (type == "int")
            row.type = kInt;
        if (row.type == kString)
            row.text = columnText(stmt, valueColumn);
        else
            row.number = sqlite3_column_int64(stmt, valueColumn);
        return row;
    }
};

}  // namespace

struct SqlitePreferenceStore::Fault {
    std::string what;  // empty: no fault
    bool fileIsBad = false;
};

std::shared_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const std::string& path) {
    auto store = std::make_shared<SqlitePreferenceStore>();
    store->path_ = path;
    Paths::makePrivateDirectory(Paths::parentOf(path));
    const Fault fault = store->attach(path);
    if (fault.what.empty())
        store->persistent_ = true;
    else
        store->recoverFrom(fault);
    // From here on only the writer touches the database. It does not wait out another program's
    // lock: a busy file is tried again later, with the commits kept in order.
    if (store->db_) sqlite3_busy_timeout(store->db_, kWriterBusyTimeoutMs);
    store->startWith(store->readAll(), kWriter);
    return store;
}

std::optional<std::vector<PreferenceStore::Entry>> SqlitePreferenceStore::readEntries(const std::string& path,
                                                                                      std::string& why) {
    SqlitePreferenceStore store;
    store.path_ = path;
    if (const Fault fault = store.attach(path); !fault.what.empty()) {
        why = fault.what;
        return std::nullopt;
    }
    return store.readAll();
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    stopWriter();
    closeDatabase();
}

SqlitePreferenceStore::Fault SqlitePreferenceStore::attach(const std::string& path) {
    closeDatabase();
    if (lacksDatabaseHeader(path)) return {"not a database", true};
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return {db_ ? sqlite3_errmsg(db_) : "out of memory", blamesTheFile(rc)};
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);  // another program in the middle of a write

    bool empty = false;
    if (Fault fault = checkContents(empty); !fault.what.empty()) return fault;
    if (sqlite3_db_readonly(db_, "main") == 1) {
        prepareStatements();  // lets recoverFrom carry the values over
        return {"the file is read-only", true};
    }
    if (!configure(empty)) return {sqlite3_errmsg(db_), blamesTheFile(sqlite3_errcode(db_))};
    if (!prepareStatements()) return {"unexpected table layout", true};
    return {};
}

// Reads only, so that a foreign database reaches its aside name untouched.
SqlitePreferenceStore::Fault SqlitePreferenceStore::checkContents(bool& empty) {
    std::string appId, version, objects, check;
    if (!queryOne(db_, "PRAGMA application_id", appId) || !queryOne(db_, "PRAGMA user_version", version) ||
        !queryOne(db_, "SELECT count(*) FROM sqlite_master", objects))
        return {sqlite3_errmsg(db_), blamesTheFile(sqlite3_errcode(db_))};
    empty = appId == "0" && version == "0" && objects == "0";
    if (empty) return {};
    if (appId != std::to_string(kApplicationId)) return {"not a preference store of this game", true};
    if (version != std::to_string(kSchemaVersion))
        return {"schema version " + version + " is not known", true};
    if (!queryOne(db_, "PRAGMA quick_check", check))
        return {sqlite3_errmsg(db_), blamesTheFile(sqlite3_errcode(db_))};
    if (check != "ok") return {"damaged (" + check + ")", true};
    return {};
}

bool SqlitePreferenceStore::configure(bool createSchema) {
    // WAL: a commit appends to the log instead of rewriting pages in place, so a kill mid-write
    // cannot tear the file. FULL syncs the log on every commit: an acknowledged write survives a
    // power cut too, not only a killed process.
    std::string mode;
    if (!queryOne(db_, "PRAGMA journal_mode=WAL", mode) || !exec("PRAGMA synchronous=FULL")) return false;
    if (!createSchema) return true;
    const std::string stamp =
        formatString("PRAGMA application_id=%d; PRAGMA user_version=%d", kApplicationId, kSchemaVersion);
    if (exec("BEGIN IMMEDIATE") && exec(kCreateSchema) && exec(stamp.c_str()) && exec("COMMIT")) return true;
    exec("ROLLBACK");
    return false;
}

bool SqlitePreferenceStore::prepareStatements() {
    const auto prepare = [this](const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
    };
    return prepare(
               "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
               &upsert_) &&
           prepare("SELECT key, type, value FROM prefs ORDER BY key", &all_);
}

void SqlitePreferenceStore::closeDatabase() {
    for (sqlite3_stmt** stmt : {&upsert_, &all_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close_v2(db_);  // checkpoints the WAL into the main file
    db_ = nullptr;
}

bool SqlitePreferenceStore::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SqlitePreferenceStore::recoverFrom(const Fault& fault) {
    // A store that can be read but not written still holds the player's progress: carry it over.
    std::vector<Entry> carried;
    if (all_ && sqlite3_db_readonly(db_, "main") == 1) carried = readAll();
    closeDatabase();

    if (!fault.fileIsBad) {
        logError("preferences: cannot open %s (%s); progress is kept in memory only", path_.c_str(),
                 fault.what.c_str());
        return useMemory();
    }
    if (exists(path_)) {
        movedAside_ = moveAside(path_);
        if (movedAside_.empty()) {
            logError(
                "preferences: %s cannot be used (%s) nor moved aside (%s); progress is kept in memory only",
                path_.c_str(), fault.what.c_str(), std::strerror(errno));
            return useMemory();
        }
    }
    if (const Fault again = attach(path_); !again.what.empty()) {
        logError("preferences: cannot create %s (%s); progress is kept in memory only", path_.c_str(),
                 again.what.c_str());
        return useMemory();
    }
    persistent_ = true;
    if (!movedAside_.empty())
        logWarn("preferences: %s cannot be used (%s); moved it to %s and started a fresh store",
                path_.c_str(), fault.what.c_str(), movedAside_.c_str());
    if (carried.empty()) return;
    Commit all;
    for (const Entry& e : carried) {
        const bool isBool = e.type == Entry::Type::Bool;
        const int64_t number =
            isBool ? (e.text == "true" ? 1 : 0) : std::strtoll(e.text.c_str(), nullptr, 10);
        all.push_back({e.key, e.type, e.type == Entry::Type::String ? 0 : number, e.text});
    }
    if (writeCommits({all}) != Outcome::Written)
        logError("preferences: the values of %s could not be carried over to the fresh store", path_.c_str());
}

void SqlitePreferenceStore::useMemory() {
    closeDatabase();
    persistent_ = false;
    if (sqlite3_open(":memory:", &db_) == SQLITE_OK && configure(true)) prepareStatements();
}

// Keys are not logged: some embed what the player typed (present codes).
bool SqlitePreferenceStore::writeChange(const Change& c) {
    StatementScope scope{upsert_};
    const int type = c.type == Entry::Type::Bool ? kBool : c.type == Entry::Type::Int ? kInt : kString;
    sqlite3_bind_text(upsert_, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, kTypeNames[type], -1, SQLITE_STATIC);
    if (type == kString)
        sqlite3_bind_text(upsert_, 3, c.text.data(), static_cast<int>(c.text.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_int64(upsert_, 3, c.number);
    return sqlite3_step(upsert_) == SQLITE_DONE;
}

// One transaction for all the commits. A lock held by another program leaves them for later;
// any other failure loses them (the transaction is rolled back, so the file keeps what it had).
SqlitePreferenceStore::Outcome SqlitePreferenceStore::writeCommits(const std::vector<Commit>& commits) {
    if (!upsert_) return Outcome::Lost;
    bool ok = exec("BEGIN IMMEDIATE");
    for (size_t i = 0; ok && i < commits.size(); ++i)
        for (size_t j = 0; ok && j < commits[i].size(); ++j) ok = writeChange(commits[i][j]);
    if (ok && exec("COMMIT")) {
        if (committed_) committed_();
        return Outcome::Written;
    }
    const int code = sqlite3_extended_errcode(db_);
    const std::string message = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) return Outcome::Busy;
    logError("preferences: %zu commit(s) could not be saved to %s: %s", commits.size(), path_.c_str(),
             message.c_str());
    return Outcome::Lost;
}

std::vector<PreferenceStore::Entry> SqlitePreferenceStore::readAll() const {
    static constexpr Entry::Type kEntryTypes[] = {Entry::Type::Bool, Entry::Type::Int, Entry::Type::String};
    std::vector<Entry> out;
    if (!all_) return out;
    StatementScope scope{all_};
    while (sqlite3_step(all_) == SQLITE_ROW) {
        const Row row = Row::from(all_, 1, 2);
        std::string text = row.type == kString ? row.text
                           : row.type == kBool ? (row.number != 0 ? "true" : "false")
                                               : std::to_string(row.number);
        out.push_back({columnText(all_, 0), kEntryTypes[row.type], std::move(text)});
    }
    return out;
}

}  // namespace bb
