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

// "BBps" in the file header marks the file as ours; user_version is the schema revision.
constexpr int kApplicationId = 0x42427073;
constexpr int kSchemaVersion = 1;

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
        case SQLITE_READONLY:
            return true;
        default:
            return false;
    }
}

// Resets a statement when the scope ends, whatever path the caller took.
struct StatementScope {
    sqlite3_stmt* stmt;
    ~StatementScope() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

}  // namespace

struct SqlitePreferenceStore::Fault {
    std::string what;  // empty: no fault
    bool fileIsBad = false;
};

struct SqlitePreferenceStore::Row {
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

std::shared_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const std::string& path) {
    auto store = std::make_shared<SqlitePreferenceStore>();
    store->path_ = path;
    Paths::makePrivateDirectory(Paths::parentOf(path));
    const Fault fault = store->attach(path);
    if (fault.what.empty()) {
        store->persistent_ = true;
        return store;
    }
    store->recoverFrom(fault);
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() { closeDatabase(); }

SqlitePreferenceStore::Fault SqlitePreferenceStore::attach(const std::string& path) {
    closeDatabase();
    if (lacksDatabaseHeader(path)) return {"not a database", true};
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return {db_ ? sqlite3_errmsg(db_) : "out of memory", blamesTheFile(rc)};
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);  // a second copy of the game writing the same file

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
    return prepare("SELECT type, value FROM prefs WHERE key = ?1", &select_) &&
           prepare(
               "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
               &upsert_) &&
           prepare("SELECT key, type, value FROM prefs ORDER BY key", &all_);
}

void SqlitePreferenceStore::closeDatabase() {
    for (sqlite3_stmt** stmt : {&select_, &upsert_, &all_}) {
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
    if (all_ && sqlite3_db_readonly(db_, "main") == 1) carried = entries();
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
    batch([&] {
        for (const Entry& e : carried) {
            if (e.type == Entry::Type::String)
                setString(e.key, e.text);
            else
                write(e.key, e.type == Entry::Type::Bool ? kBool : kInt,
                      std::strtoll(e.text.c_str(), nullptr, 10), nullptr);
        }
    });
}

void SqlitePreferenceStore::useMemory() {
    closeDatabase();
    persistent_ = false;
    if (sqlite3_open(":memory:", &db_) == SQLITE_OK && configure(true)) prepareStatements();
}

bool SqlitePreferenceStore::readRow(std::string_view key, Row& row) const {
    if (!select_) return false;
    StatementScope scope{select_};
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(select_) != SQLITE_ROW) return false;
    row = Row::from(select_, 0, 1);
    return true;
}

bool SqlitePreferenceStore::getBool(std::string_view key, bool fallback) const {
    Row row;
    if (!readRow(key, row)) return fallback;
    if (row.type == kString) return row.text == "true";
    return row.number != 0;
}

int SqlitePreferenceStore::getInt(std::string_view key, int fallback) const {
    Row row;
    if (!readRow(key, row) || row.type == kString) return fallback;
    if (row.number < INT_MIN || row.number > INT_MAX) return fallback;
    return static_cast<int>(row.number);
}

std::string SqlitePreferenceStore::getString(std::string_view key, const std::string& fallback) const {
    Row row;
    if (!readRow(key, row) || row.type != kString) return fallback;
    return row.text;
}

bool SqlitePreferenceStore::hasKey(std::string_view key) const {
    Row row;
    return readRow(key, row);
}

void SqlitePreferenceStore::setBool(std::string_view key, bool value) {
    write(key, kBool, value ? 1 : 0, nullptr);
}

void SqlitePreferenceStore::setInt(std::string_view key, int value) { write(key, kInt, value, nullptr); }

void SqlitePreferenceStore::setString(std::string_view key, const std::string& value) {
    write(key, kString, 0, &value);
}

// Keys are not logged: some embed what the player typed (present codes).
void SqlitePreferenceStore::write(std::string_view key, int type, long long number, const std::string* text) {
    if (!upsert_) return;
    if (batchDepth_ > 0 && batchFailed_) return;  // the batch is lost anyway; keep it all-or-nothing
    StatementScope scope{upsert_};
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, kTypeNames[type], -1, SQLITE_STATIC);
    if (text)
        sqlite3_bind_text(upsert_, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_int64(upsert_, 3, number);
    if (sqlite3_step(upsert_) == SQLITE_DONE) return;
    logError("preferences: a value could not be saved to %s: %s", path_.c_str(), sqlite3_errmsg(db_));
    if (batchDepth_ > 0) batchFailed_ = true;
}

void SqlitePreferenceStore::batch(const std::function<void()>& fn) {
    if (batchDepth_++ == 0) {
        batchOpen_ = exec("BEGIN IMMEDIATE");
        batchFailed_ = !batchOpen_;
        if (!batchOpen_)
            logError("preferences: cannot start a batch on %s: %s", path_.c_str(), sqlite3_errmsg(db_));
    }
    // Ends the transaction however fn leaves, so a throwing caller cannot leave it open.
    struct Finish {
        SqlitePreferenceStore& store;
        ~Finish() {
            if (--store.batchDepth_ > 0) return;
            const bool failed = store.batchFailed_ || std::uncaught_exceptions() > 0;
            const bool open = store.batchOpen_;
            store.batchOpen_ = store.batchFailed_ = false;
            if (!open) return;
            if (!failed && store.exec("COMMIT")) return;
            logError("preferences: a batch of values could not be saved to %s; none of them was",
                     store.path_.c_str());
            store.exec("ROLLBACK");
        }
    } finish{*this};
    fn();
}

std::vector<PreferenceStore::Entry> SqlitePreferenceStore::entries() const {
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
