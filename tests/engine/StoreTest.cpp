/*
 * Checks what the game relies on from a preference store: values read back as written, survive
 * reopening, and reach the file in order and in whole batches, even when the file is damaged,
 * read-only or locked or the disk is full. One group of tests runs against both the SQLite store
 * and the memory store through their common interface, the other against the SQLite file alone. A
 * set shows in memory at once but reaches the file later, so a test that looks at the file first
 * calls waitUntilWritten or lets the store be destroyed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/services/MemoryPreferenceStore.h"
#include "services/sqlite/SqlitePreferenceStore.h"
#include "support/FileModesApply.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

using namespace bb;
using bb::test::LogCapture;
using bb::test::readFile;
using bb::test::ScratchDir;
using bb::test::writeFile;

namespace {

// Changes the file through plain SQLite, past the store's own code. A failed ASSERT returns from
// this helper but not from its caller, which goes on with the file as it is.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Long enough for any write on a loaded machine; a test that needs the file waits this long at most.
constexpr std::chrono::seconds kWritten{10};
// Gives each entry as key=text in the order received, which makes a whole store comparable in one
// expectation. The type is dropped, so the int 1 and the string "1" look alike here.
std::vector<std::string> entryTexts(const std::vector<PreferenceStore::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.key + "=" + e.text);
    return out;
}

// A missing file counts as 0 bytes, so the caller can ask about a -wal file that may not exist.
off_t fileSize(const std::string& file) {
    struct stat st {};
    return stat(file.c_str(), &st) == 0 ? st.st_size : 0;
}

// While one lives, no file of this process grows past bytes: writes beyond fail as on a full
// disk (the size signal is ignored so the write returns its error instead).
class FileSizeLimit {
public:
    explicit FileSizeLimit(off_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process, so it has to be ignored before the lower limit
        // takes effect.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays as it was, which lets an
        // unprivileged process raise the soft one again in the destructor.
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Limit and handler belong to the whole process, so both are put back for the tests that
    // follow. The object should live no longer than the writes meant to fail.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t oldHandler_;
};

// The semantics tests run against the real store and the memory double alike, so the game's tests
// (which use the double) see what players get.
struct StoreKind {
    const char* name;
    std::function<std::shared_ptr<PreferenceStore>(const std::string& dir)> make;
};

// Found by googletest when it prints the parameter; without it a failing test would show the raw
// bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

const StoreKind kStoreKinds[] = {
    {"Sqlite", [](const std::string& dir) { return SqlitePreferenceStore::open(dir + "/preferences.db"); }},
    {"Memory", [](const std::string&) { return std::make_shared<MemoryPreferenceStore>(); }},
};

class StoreSemantics : public ::testing::TestWithParam<StoreKind> {
protected:
    ScratchDir dir;
    // Members are initialised in order of declaration, so dir has to stay above store, whose file
    // lies in it. Destruction runs the other way round and closes the store first.
    std::shared_ptr<PreferenceStore> store = GetParam().make(dir.path());
};

// The absent flag is read with both fallbacks, since a store that answered with a fixed value
// would pass one of the two checks.
TEST_P(StoreSemantics, AbsentKeysReadAsTheFallback) {
    EXPECT_FALSE(store->hasKey("game_status_money"));
    EXPECT_EQ(store->getInt("game_status_money", 7), 7);
    EXPECT_TRUE(store->getBool("bgmVolumeFlag", true));
    EXPECT_FALSE(store->getBool("bgmVolumeFlag", false));
    EXPECT_EQ(store->getString("chara_kuma_img_id", "none"), "none");
}

TEST_P(StoreSemantics, ValuesComeBackAsWritten) {
    // The explicit length is needed because a plain literal would end at the zero byte and leave
    // just "a".
    const std::string nul("a\0b", 3);
    // Used as key and as value: if either were pasted into the SQL text, the quote would end the
    // literal and the rest would run as a statement.
    const std::string injection = "x'); DROP TABLE prefs; --";
    store->setBool("seVolumeFlag", false);
    store->setBool("show_help_bear", true);
    store->setInt("min", INT_MIN);
    store->setInt("max", INT_MAX);
    store->setInt("zero", 0);
    store->setInt64("past2038", (int64_t(1) << 31) + 10);
    store->setInt64("min64", INT64_MIN);
    store->setString("empty", "");
    store->setString("chara_kuma_img_id", "chara_kuma.png");
    store->setString("name", "ブルノ");
    store->setString("nul", nul);
    store->setString(injection, injection);

    EXPECT_FALSE(store->getBool("seVolumeFlag", true));
    EXPECT_TRUE(store->getBool("show_help_bear", false));
    EXPECT_EQ(store->getInt("min", 0), INT_MIN);
    EXPECT_EQ(store->getInt("max", 0), INT_MAX);
    // The fallback differs from the stored value, so a zero mistaken for an absent key would show
    // as 5.
    EXPECT_EQ(store->getInt("zero", 5), 0);
    EXPECT_EQ(store->getInt64("past2038", 0), (int64_t(1) << 31) + 10);
    EXPECT_EQ(store->getInt64("min64", 0), INT64_MIN);
    EXPECT_EQ(store->getInt64("max", 0), INT_MAX) << "a 32-bit value reads as it was";
    // The stored value is 2147483658, past INT_MAX by 11. Cut to 32 bits it would read as
    // -2147483638, so the fallback 7 shows that the store refuses to cut it.
    EXPECT_EQ(store->getInt("past2038", 7), 7) << "the 32-bit view never cuts a value";
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString("empty", "fallback"), "");
    EXPECT_EQ(store->getString("chara_kuma_img_id", ""), "chara_kuma.png");
    EXPECT_EQ(store->getString("name", ""), "ブルノ");
    EXPECT_EQ(store->getString("nul", ""), nul);
    EXPECT_EQ(store->getString(injection, ""), injection);
    EXPECT_EQ(store->entries().size(), 12u);
}

TEST_P(StoreSemantics, OverwritingReplacesValueAndType) {
    store->setInt("k", 3);
    store->setInt("k", 4);
    EXPECT_EQ(store->getInt("k", 0), 4);
    store->setString("k", "four");
    // After the string replaces the int, the key has no integer to give and the fallback comes
    // back. The old 4 must not linger beside the new value.
    EXPECT_EQ(store->getInt("k", -1), -1);
    EXPECT_EQ(store->getString("k", ""), "four");
    ASSERT_EQ(store->entries().size(), 1u);
    EXPECT_EQ(store->entries()[0].type, PreferenceStore::Entry::Type::String);
}

struct CrossRead {
    const char* written;  // how the value was written
    std::function<void(PreferenceStore&)> write;
    bool asBool;
    bool boolFallback;     // the opposite of asBool, so that returning the fallback shows
    int asInt;             // read with fallback -99
    std::string asString;  // read with fallback "fb"
};

// Numbers read as bools by being nonzero. A string reads as true only when it is "true", and the
// others here read as false, not as the fallback. Strings are not parsed into ints, so "12" gives
// -99, and numbers are not turned into strings, so int 5 gives "fb".
TEST_P(StoreSemantics, ReadingAnotherTypeFollowsTheDocumentedRules) {
    const CrossRead cases[] = {
        {"bool true", [](PreferenceStore& s) { s.setBool("k", true); }, true, false, 1, "fb"},
        {"bool false", [](PreferenceStore& s) { s.setBool("k", false); }, false, true, 0, "fb"},
        {"int 5", [](PreferenceStore& s) { s.setInt("k", 5); }, true, false, 5, "fb"},
        {"int 0", [](PreferenceStore& s) { s.setInt("k", 0); }, false, true, 0, "fb"},
        {"int -1", [](PreferenceStore& s) { s.setInt("k", -1); }, true, false, -1, "fb"},
        {"string true", [](PreferenceStore& s) { s.setString("k", "true"); }, true, false, -99, "true"},
        {"string 12", [](PreferenceStore& s) { s.setString("k", "12"); }, false, true, -99, "12"},
        {"string 1", [](PreferenceStore& s) { s.setString("k", "1"); }, false, true, -99, "1"},
    };
    for (const CrossRead& c : cases) {
        SCOPED_TRACE(c.written);
        // The rows share the key k and one store, so each write also has to replace the type the
        // row before it left behind.
        c.write(*store);
        EXPECT_EQ(store->getBool("k", c.boolFallback), c.asBool);
        EXPECT_EQ(store->getInt("k", -99), c.asInt);
        EXPECT_EQ(store->getString("k", "fb"), c.asString);
    }
}

TEST_P(StoreSemantics, EntriesAreSortedAndTyped) {
    // Written in the order b, c, a, so that neither insertion order nor its reverse would pass for
    // sorting by key.
    store->setString("b", "text");
    store->setBool("c", true);
    store->setInt("a", -3);
    const auto entries = store->entries();
    ASSERT_EQ(entries.size(), 3u);
    using Type = PreferenceStore::Entry::Type;
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].type, Type::Int);
    EXPECT_EQ(entries[0].text, "-3");
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].type, Type::String);
    EXPECT_EQ(entries[1].text, "text");
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_EQ(entries[2].type, Type::Bool);
    EXPECT_EQ(entries[2].text, "true");
}

// The suffix becomes part of the test name, so the kind names must be unique and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, StoreSemantics, ::testing::ValuesIn(kStoreKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets only the path. Each test decides what lies there before the first open, be it nothing, a
// damaged file or a directory.
class SqliteStore : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string path = dir.file("preferences.db");
};

TEST_F(SqliteStore, ValuesSurviveReopening) {
    {
        // This store is destroyed at the end of the block with no wait before it, so the values
        // are found again only if closing writes out the queue.
        auto store = SqlitePreferenceStore::open(path);
        EXPECT_TRUE(store->isPersistent());
        store->setInt("game_status_money", 1234);
        store->setBool("bgmVolumeFlag", false);
        store->setString("chara_kuma_stamp_00", "stamp_kuma_kee");
    }
    auto store = SqlitePreferenceStore::open(path);
    EXPECT_EQ(store->getInt("game_status_money", 0), 1234);
    EXPECT_FALSE(store->getBool("bgmVolumeFlag", true));
    EXPECT_EQ(store->getString("chara_kuma_stamp_00", ""), "stamp_kuma_kee");
}

TEST_F(SqliteStore, ASetReachesTheFileWhileTheStoreIsOpen) {
    auto store = SqlitePreferenceStore::open(path);
    store->setInt("enemy_madani_num", 3);
    ASSERT_TRUE(store->waitUntilWritten(kWritten));
    // A second store on the same path has none of the first one's memory, so what it returns was
    // read from the file.
    auto other = SqlitePreferenceStore::open(path);
    EXPECT_EQ(other->getInt("enemy_madani_num", 0), 3);
}

TEST_F(SqliteStore, BatchLandsWhole) {
    auto store = SqlitePreferenceStore::open(path);
    store->batch([&] {
        store->setString("chara_kuma_img_id", "chara_kuma.png");
        store->batch([&] { store->setInt("chara_kuma_max_hp", 30); });  // joins the outer batch
        store->setInt("chara_kuma_max_atk", 1);
    });
    ASSERT_TRUE(store->waitUntilWritten(kWritten));
    auto other = SqlitePreferenceStore::open(path);
    EXPECT_EQ(other->getString("chara_kuma_img_id", ""), "chara_kuma.png");
    EXPECT_EQ(other->getInt("chara_kuma_max_hp", 0), 30);
    EXPECT_EQ(other->getInt("chara_kuma_max_atk", 0), 1);
}

TEST_F(SqliteStore, BatchLeftHalfwayLeavesNothingOfIt) {
    auto store = SqlitePreferenceStore::open(path);
    store->setInt("chara_kuma_max_hp", 10);
    LogCapture log;
    // The exception has to pass through batch to the caller, and both sets made before it have to
    // be undone: the old 10 comes back, and the key that was new disappears again.
    EXPECT_THROW(store->batch([&] {
        store->setInt("chara_kuma_max_hp", 30);
        store->setInt("chara_kuma_max_atk", 2);
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(store->getInt("chara_kuma_max_hp", 0), 10);
    EXPECT_FALSE(store->hasKey("chara_kuma_max_atk"));
    // The store is usable afterwards, outside any transaction.
    store->setInt("chara_kuma_max_def", 4);
    ASSERT_TRUE(store->waitUntilWritten(kWritten));
    EXPECT_EQ(SqlitePreferenceStore::open(path)->getInt("chara_kuma_max_def", 0), 4);
}

// An empty file is treated as a new store and not as a damaged one, so nothing is moved aside or
// reported.
TEST_F(SqliteStore, ZeroLengthFileBecomesAStoreInPlace) {
    writeFile(path, "");
    LogCapture log;
    auto store = SqlitePreferenceStore::open(path);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->movedAsidePath().empty());
    EXPECT_TRUE(log.problems().empty()) << log.joined();
    store->setInt("game_status_money", 5);
    store.reset();
    EXPECT_EQ(SqlitePreferenceStore::open(path)->getInt("game_status_money", 0), 5);
}

// The bytes of a closed store of 300 keys, several pages long.
std::string filledStore(const std::string& path) {
    {
        auto store = SqlitePreferenceStore::open(path);
        // One batch makes the 300 sets a single commit. The values alone come to 300 times 40, or
        // 12000 bytes, which leaves plenty of file beyond offset 4096 for the overwriting case.
        store->batch([&] {
            for (int i = 0; i < 300; ++i) store->setString("key_" + std::to_string(i), std::string(40, 'x'));
        });
    }
    // Read after the block, when the store is closed and its queued writes are in the file.
    return readFile(path);
}

struct DamagedFile {
    const char* what;
    std::function<void(const std::string& path)> make;
};

TEST_F(SqliteStore, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    // The rows range from bytes that were never a database to sound databases that are not this
    // store's: one with a foreign table, one with a changed user_version. All must end the same
    // way, with the file kept under another name and an empty store in its place.
    const DamagedFile cases[] = {
        {"text", [](const std::string& p) { writeFile(p, "player notes, not a database\n"); }},
        {"random bytes",
         [](const std::string& p) {
             std::string bytes(8192, '\0');
             // Computed from the index rather than drawn at random, so a failure repeats with the
             // same bytes.
             for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
             writeFile(p, bytes);
         }},
        {"damaged header",
         [](const std::string& p) {
             std::string bytes = filledStore(p);
             bytes.replace(0, 16, "SQLite format 2");
             writeFile(p, bytes);
         }},
        {"truncated",
         [](const std::string& p) {
             const std::string bytes = filledStore(p);
             writeFile(p, bytes.substr(0, bytes.size() / 2));
         }},
        {"pages overwritten",
         [](const std::string& p) {
             std::string bytes = filledStore(p);
             // The first 4096 bytes stay intact, so the file still starts like a proper database
             // and the damage has to be noticed further in.
             for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i);
             writeFile(p, bytes);
         }},
        {"foreign schema",
         [](const std::string& p) {
             runSql(p, "CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('alice');");
         }},
        {"newer schema",
         [](const std::string& p) {
             // The temporary store is destroyed at the end of this statement, so the file is
             // closed before runSql changes it.
             SqlitePreferenceStore::open(p)->setInt("game_status_money", 9);
             runSql(p, "PRAGMA user_version = 2;");
         }},
    };
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir scratch;
        const std::string file = scratch.file("preferences.db");
        c.make(file);
        const std::string original = readFile(file);

        // Starts after the file was made, because some rows open a store themselves and only the
        // messages of the open below should count.
        LogCapture log;
        auto store = SqlitePreferenceStore::open(file);
        EXPECT_TRUE(store->isPersistent());
        ASSERT_FALSE(store->movedAsidePath().empty());
        EXPECT_NE(store->movedAsidePath().find("preferences.db.broken-"), std::string::npos);
        EXPECT_EQ(readFile(store->movedAsidePath()), original);  // the user's file, byte for byte
        ASSERT_EQ(log.problems().size(), 1u) << log.joined();
        EXPECT_NE(log.problems()[0].find(store->movedAsidePath()), std::string::npos);
        EXPECT_TRUE(store->entries().empty());

        // The replacement has to be a lasting store at the original path, which the reopening
        // shows.
        store->setInt("game_status_money", 42);
        store.reset();
        EXPECT_EQ(SqlitePreferenceStore::open(file)->getInt("game_status_money", 0), 42);
    }
}

TEST_F(SqliteStore, SecondDamagedFileGetsItsOwnAsideName) {
    writeFile(path, "first");
    const std::string first = SqlitePreferenceStore::open(path)->movedAsidePath();
    // The first open left a fresh store here. It is removed so that the second text lands on an
    // empty path, as a new case of damage.
    std::filesystem::remove(path);
    writeFile(path, "second");
    const std::string second = SqlitePreferenceStore::open(path)->movedAsidePath();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(readFile(first), "first");
    EXPECT_EQ(readFile(second), "second");
}

TEST_F(SqliteStore, StaleJournalTravelsWithTheDamagedFile) {
    writeFile(path, "not a database");
    // SQLite looks for a log under the database name plus -wal. Left behind, the old one would sit
    // beside the fresh database as if it belonged to it, so it has to move under the matching
    // aside name.
    writeFile(path + "-wal", "old log");
    auto store = SqlitePreferenceStore::open(path);
    ASSERT_FALSE(store->movedAsidePath().empty());
    EXPECT_EQ(readFile(store->movedAsidePath() + "-wal"), "old log");
    store->setInt("k", 1);
    EXPECT_EQ(store->getInt("k", 0), 1);
}

TEST_F(SqliteStore, DirectoryInPlaceOfTheFileIsMovedAside) {
    // A directory is moved as a whole, contents included, so the file inside is looked up below
    // under the aside path.
    std::filesystem::create_directory(path);
    writeFile(path + "/inside", "kept");
    LogCapture log;
    auto store = SqlitePreferenceStore::open(path);
    EXPECT_TRUE(store->isPersistent());
    ASSERT_FALSE(store->movedAsidePath().empty());
    EXPECT_EQ(readFile(store->movedAsidePath() + "/inside"), "kept");
    EXPECT_EQ(log.problems().size(), 1u) << log.joined();
}

// Unlike a damaged file, a read-only one can still be read, so its entries are carried over into
// the fresh store. The values include a false, a negative number, one beyond 32 bits and an empty
// string, which a careless copy could lose or give another type.
TEST_F(SqliteStore, ReadOnlyFileKeepsEveryValueWithItsTypeInTheFreshStore) {
    {
        auto store = SqlitePreferenceStore::open(path);
        store->setBool("mission_mission01_stage_stage02_clear", true);
        store->setBool("bgmVolumeFlag", false);
        store->setInt("game_status_money", 777);
        store->setInt("enemy_madani_num", -3);
        store->setInt64("saveAppTime", 99'999'999'999);
        store->setString("chara_kuma_img_id", "chara_kuma.png");
        store->setString("chara_kuma_nakama_01", "");
    }
    // Taken while the file is still writable, through a temporary store that is closed again
    // before the chmod.
    const auto before = SqlitePreferenceStore::open(path)->entries();
    chmod(path.c_str(), 0400);
    std::shared_ptr<SqlitePreferenceStore> store;
    {
        test::FileModesApply asForAPlayer;  // root would write the file anyway
        LogCapture log;
        store = SqlitePreferenceStore::open(path);
    }
    EXPECT_TRUE(store->isPersistent());
    EXPECT_FALSE(store->movedAsidePath().empty());
    const auto after = store->entries();
    // The loop below indexes both lists with one counter, so the sizes must agree first. Entries
    // come sorted by key, which lines them up.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].key);
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].type, before[i].type);
        EXPECT_EQ(after[i].text, before[i].text);
    }
    EXPECT_TRUE(store->getBool("mission_mission01_stage_stage02_clear", false));
    store->setInt("game_status_money", 778);
    EXPECT_EQ(store->getInt("game_status_money", 0), 778);
}

TEST_F(SqliteStore, NowhereToWriteKeepsValuesInMemoryForTheSession) {
    writeFile(dir.file("blocker"), "a file where a directory should be");
    LogCapture log;
    // The parent of this path is a regular file, so no directory can be created there and the
    // store falls back to memory. The file in the way must be neither moved nor changed, as the
    // last check confirms.
    auto store = SqlitePreferenceStore::open(dir.file("blocker/preferences.db"));
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(store->movedAsidePath().empty());
    EXPECT_EQ(log.count("kept in memory only"), 1u) << log.joined();
    store->setInt("game_status_money", 3);
    store->batch([&] { store->setBool("bgmVolumeFlag", false); });
    EXPECT_EQ(store->getInt("game_status_money", 0), 3);
    EXPECT_FALSE(store->getBool("bgmVolumeFlag", true));
    EXPECT_EQ(readFile(dir.file("blocker")), "a file where a directory should be");
}

TEST_F(SqliteStore, CreatesItsDirectoryForTheOwnerOnly) {
    const std::string nested = dir.file("a/b");
    // Two levels are missing, and both must come out as 0700, not just the one that holds the
    // file.
    SqlitePreferenceStore::open(nested + "/preferences.db")->setInt("k", 1);
    struct stat st {};
    ASSERT_EQ(stat(nested.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(dir.file("a").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Another program holding the file's write lock (sqlite3 in a terminal, a backup tool) holds up
// no set: the commits wait, in order, and land once the lock is gone.
TEST_F(SqliteStore, ALockedFileKeepsTheCommitsAndWritesThemInOrderOnceFree) {
    auto store = SqlitePreferenceStore::open(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the write lock at once, whereas a plain BEGIN would wait for the first write
    // and leave the store free to write until then.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 1; i <= 50; ++i) store->setInt("counter", i);
    store->batch([&] {
        store->setInt("game_status_money", 70);
        store->setString("chara_kuma_stamp_00", "stamp_kuma_fire");
    });
    EXPECT_EQ(store->getInt("counter", 0), 50);
    EXPECT_FALSE(store->waitUntilWritten(std::chrono::milliseconds(200))) << "nothing can pass the lock";
    // Fifty single sets and one batch make 51 commits; the two sets inside the batch count as one.
    EXPECT_EQ(store->queuedCommits(), 51u);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(store->waitUntilWritten(kWritten));
    std::string why;
    // Reads the file itself and not the store's memory, which would show the right values even if
    // nothing had landed.
    const auto onDisk = SqlitePreferenceStore::readEntries(path, why);
    ASSERT_TRUE(onDisk) << why;
    // The 50 also shows the order: had an earlier commit been written last, the counter would hold
    // its smaller number.
    EXPECT_EQ(entryTexts(*onDisk), (std::vector<std::string>{"chara_kuma_stamp_00=stamp_kuma_fire",
                                                             "counter=50", "game_status_money=70"}));
}

// A full disk, made by a file size limit: the commit that does not fit is undone in memory as on
// disk, the player's listener hears once, and what the file holds stays whole and usable.
TEST_F(SqliteStore, AFullDiskUndoesTheCommitInMemoryAndLeavesTheFileWhole) {
    auto store = SqlitePreferenceStore::open(path);
    std::vector<bool> told;
    store->setLostWritesListener([&](bool tell) { told.push_back(tell); });
    store->setInt("game_status_money", 900);
    ASSERT_TRUE(store->waitUntilWritten(kWritten));
    {
        LogCapture log;
        // The limit applies to each file separately, so it is set 4096 bytes above the larger of
        // the database and its log. The sizes are taken after the first wait, when the 900 is
        // already on disk.
        FileSizeLimit full(std::max(fileSize(path), fileSize(path + "-wal")) + 4096);
        store->batch([&] {
            // This set would fit by itself. That it is lost along with the 1 MiB string shows that
            // the batch is undone as a whole.
            store->setInt("game_status_money", 400);
            store->setString("chara_kuma_stamp_01", std::string(1 << 20, 'x'));  // far beyond the limit
        });
        EXPECT_FALSE(store->waitUntilWritten(kWritten));
        EXPECT_GE(log.count("could not be saved"), 1u) << log.joined();
    }
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(store->getInt("game_status_money", 0), 900);
    EXPECT_FALSE(store->hasKey("chara_kuma_stamp_01"));
    // The limit ended with the block above, so the same store must recover without being reopened.
    store->setInt("game_status_money", 901);  // room again
    EXPECT_TRUE(store->waitUntilWritten(kWritten));
    store.reset();
    auto reopened = SqlitePreferenceStore::open(path);
    // An empty path means that the reopened file passed as sound and was not replaced by a fresh
    // store.
    EXPECT_TRUE(reopened->movedAsidePath().empty());
    EXPECT_EQ(reopened->getInt("game_status_money", 0), 901);
    EXPECT_FALSE(reopened->hasKey("chara_kuma_stamp_01"));
}

}  // namespace
