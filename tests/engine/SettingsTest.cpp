/*
 * Checks how game settings are put together: defaults first, then a JSON file, then environment
 * variables, with plain http kept for loopback hosts alone. Several tests write a file into a
 * scratch directory, load it and compare the whole Settings value, while a log capture counts the
 * problems reported. Bad input is expected to cost a log line and leave the affected values as
 * they were. Other tests cover saving and its permissions, keeping secrets out of the log, and the
 * example file.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/Settings.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

using namespace bb;
using bb::test::LogCapture;
using bb::test::readFile;
using bb::test::ScratchDir;
using bb::test::writeFile;

namespace {

// Starts from default settings and applies the change, so an expected value names just the members
// that differ and follows by itself when a default changes.
Settings with(const std::function<void(Settings&)>& change) {
    Settings s;
    change(s);
    return s;
}

// Passed to load where the result should depend on the file alone.
const Environment kNoEnv = Environment::of({});

struct ParseCase {
    const char* name;
    const char* json;
    Settings expected;
    size_t warnings;
};

TEST(Settings, ParseTakesEachValueFromItsPlace) {
    // Warnings count one per skipped item. In the wrong-types row these are host, enabled, home
    // and the links array, which makes 4, while clientKey beside the bad host is still taken. In
    // the unknown-keys row colour and nextLevel make 2, as the JSON spelling of that member is
    // next_level.
    const ParseCase cases[] = {
        {"empty object", "{}", Settings{}, 0},
        {"every key",
         R"({"backend": {"host": "api.example.com", "scheme": "https", "applicationKey": "ak", "clientKey": "ck"},
             "links": {"storeLink": "https://s", "blog": "https://b", "stickers": "https://st", "goods": "https://g",
                       "credit1": "https://c1", "credit2": "https://c2", "shareCompose": "https://x/intent?text="},
             "presentCode": "pc",
             "ads": {"enabled": false, "home": "h", "rewarded": "r", "next_level": "n"}})",
         with([](Settings& s) {
             // These lists are matched by position, not by key, so reordering the fields of a
             // settings struct would shift the values without a compile error.
             s.backend = {"api.example.com", "https", "ak", "ck"};
             s.links = {"https://s",
                        "https://b",
                        "https://st",
                        "https://g",
                        "https://c1",
                        "https://c2",
                        "https://x/intent?text="};
             s.presentCode = "pc";
             s.ads = {false, "h", "r", "n"};
         }),
         0},
        {"one value", R"({"links": {"blog": "https://blog.example.com"}})",
         with([](Settings& s) { s.links.blog = "https://blog.example.com"; }), 0},
        {"escapes and Japanese",
         R"({"presentCode": "\u304f\u307e\t2", "links": {"goods": "https://x/\"q\""}})",
         with([](Settings& s) {
             s.presentCode = "くま\t2";
             s.links.goods = "https://x/\"q\"";
         }),
         0},
        {"wrong types are skipped",
         R"({"backend": {"host": 5, "clientKey": "ck"}, "ads": {"enabled": "no", "home": null}, "links": []})",
         with([](Settings& s) { s.backend.clientKey = "ck"; }), 4},
        {"unknown keys are skipped", R"({"colour": "red", "ads": {"nextLevel": "x", "rewarded": "r"}})",
         with([](Settings& s) { s.ads.rewarded = "r"; }), 2},
        {"keys of one group do not leak into another", R"({"backend": {"blog": "b"}, "host": "h"})",
         Settings{}, 2},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Settings s;
        EXPECT_TRUE(s.parse(c.json, "test.json"));
        EXPECT_EQ(s, c.expected) << s.describe();
        EXPECT_EQ(log.problems().size(), c.warnings) << log.joined();
        for (const std::string& line : log.problems()) EXPECT_NE(line.find("test.json"), std::string::npos);
    }
}

TEST(Settings, UnusableFileLeavesDefaultsAndOneLineNamingFileAndFault) {
    struct Bad {
        const char* name;
        const char* text;
        const char* fault;  // a fragment of the log line
    };
    // The binary text is split in two literals because a hex escape takes in all the hex digits
    // that follow, and the E of ELF is one. An array or a bare string is valid JSON, so those rows
    // expect a different fault.
    const Bad cases[] = {
        {"empty file", "", "not valid JSON"},
        {"cut short", R"({"backend": {"host": "api.example.com")", "not valid JSON"},
        {"trailing comma", R"({"links": {"blog": "b",}})", "not valid JSON"},
        {"array", R"(["backend"])", "does not hold a JSON object"},
        {"plain string", R"("https")", "does not hold a JSON object"},
        {"binary",
         "\x7f"
         "ELF\x02\x01\x01",
         "not valid JSON"},
    };
    // Nested deeper than the parser's stack would take if it recursed.
    const std::string deep = "{\"links\":" + std::string(1'000'000, '[');
    // The row keeps a bare pointer into deep, so deep has to outlive the loop over the copied
    // rows.
    const Bad deepCase{"nested a million deep", deep.c_str(), "not valid JSON"};
    std::vector<Bad> all(std::begin(cases), std::end(cases));
    all.push_back(deepCase);
    for (const Bad& c : all) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.file("settings.json");
        writeFile(path, c.text);
        LogCapture log;
        EXPECT_EQ(Settings::load(path, kNoEnv), Settings{});
        ASSERT_EQ(log.problems().size(), 1u) << log.joined();
        EXPECT_NE(log.problems()[0].find(path), std::string::npos);
        EXPECT_NE(log.problems()[0].find(c.fault), std::string::npos) << log.problems()[0];
    }
}

TEST(Settings, MissingOrUnreadableFileLeavesDefaults) {
    ScratchDir dir;
    {
        LogCapture log;
        EXPECT_EQ(Settings::load(dir.file("absent.json"), kNoEnv), Settings{});
        EXPECT_EQ(log.count(dir.file("absent.json") + " not found"), 1u) << log.joined();
    }
    LogCapture log;
    EXPECT_EQ(Settings::load(dir.path(), kNoEnv), Settings{});  // a directory
    ASSERT_EQ(log.problems().size(), 1u) << log.joined();
    EXPECT_NE(log.problems()[0].find("cannot read " + dir.path()), std::string::npos);
}

// Each variable and the member it overrides.
struct EnvRow {
    const char* name;
    // Returns a reference so that one accessor both fills the member before saving and reads it
    // after loading. The lambdas spell out auto& for the same reason: a plain deduced return type
    // would give a copy.
    std::function<std::string&(Settings&)> member;
};

TEST(Settings, EachEnvironmentVariableOverridesItsValue) {
    // The scheme and the ads switch have no row, because a made-up text such as
    // env-BEARBRAWL_LANGUAGE is not a value they accept. They are checked separately further down.
    const EnvRow rows[] = {{"BEARBRAWL_BACKEND_HOST", [](Settings & s) -> auto& {return s.backend.host;
}
}  // namespace
, {"BEARBRAWL_APPLICATION_KEY", [](Settings& s) -> auto& {return s.backend.applicationKey;
}
}
, {"BEARBRAWL_CLIENT_KEY", [](Settings& s) -> auto& {return s.backend.clientKey;
}
}
, {"BEARBRAWL_LINK_STORE", [](Settings& s) -> auto& {return s.links.storeLink;
}
}
, {"BEARBRAWL_LINK_BLOG", [](Settings& s) -> auto& {return s.links.blog;
}
}
, {"BEARBRAWL_LINK_STICKERS", [](Settings& s) -> auto& {return s.links.stickers;
}
}
, {"BEARBRAWL_LINK_GOODS", [](Settings& s) -> auto& {return s.links.goods;
}
}
, {"BEARBRAWL_LINK_CREDIT1", [](Settings& s) -> auto& {return s.links.credit1;
}
}
, {"BEARBRAWL_LINK_CREDIT2", [](Settings& s) -> auto& {return s.links.credit2;
}
}
, {"BEARBRAWL_LINK_SHARE_COMPOSE", [](Settings& s) -> auto& {return s.links.shareCompose;
}
}
, {"BEARBRAWL_PRESENT_CODE", [](Settings& s) -> auto& {return s.presentCode;
}
}
, {"BEARBRAWL_LANGUAGE", [](Settings& s) -> auto& {return s.language;
}
}
, {"BEARBRAWL_AD_HOME", [](Settings& s) -> auto& {return s.ads.home;
}
}
, {"BEARBRAWL_AD_REWARDED", [](Settings& s) -> auto& {return s.ads.rewarded;
}
}
, {"BEARBRAWL_AD_NEXT_LEVEL", [](Settings& s) -> auto& {return s.ads.nextLevel;
}
}
,
}
;
ScratchDir dir;
const std::string path = dir.file("settings.json");
Settings fromFile;
// Each member gets a text made from its own variable name, so two members swapped in saving,
// loading or overriding would show up under the wrong name.
for (const EnvRow& row : rows) row.member(fromFile) = std::string("file-") + row.name;
ASSERT_TRUE(fromFile.save(path));

std::map<std::string, std::string> vars;
for (const EnvRow& row : rows) vars[row.name] = std::string("env-") + row.name;
vars["BEARBRAWL_AD_HOME"] = "";  // empty means unset: the file's value stays
vars["BEARBRAWL_ADS_ENABLED"] = "off";
Settings s = Settings::load(path, Environment::of(vars));
for (const EnvRow& row : rows) {
    const bool unset = std::string(row.name) == "BEARBRAWL_AD_HOME";
    EXPECT_EQ(row.member(s), std::string(unset ? "file-" : "env-") + row.name);
}
EXPECT_FALSE(s.ads.enabled);

// The two variables belong together: http is kept because the host set beside it is a loopback
// address, port included.
const Settings local = Settings::load(path, Environment::of({{"BEARBRAWL_BACKEND_HOST", "127.0.0.1:8080"},
                                                             {"BEARBRAWL_BACKEND_SCHEME", "http"}}));
EXPECT_EQ(local.backend.host, "127.0.0.1:8080");
EXPECT_EQ(local.backend.scheme, "http");
}

// The file sets the switch to false, so a true result shows that the variable won. An unrecognised
// word costs one warning and leaves the file's value. Letter case does not matter, as TRUE and No
// show.
TEST(Settings, AdsSwitchFromTheEnvironment) {
    struct SwitchCase {
        const char* value;
        bool enabled;  // the file says false
        size_t warnings;
    };
    const SwitchCase cases[] = {{"1", true, 0},   {"TRUE", true, 0},   {"yes", true, 0},
                                {"on", true, 0},  {"0", false, 0},     {"off", false, 0},
                                {"No", false, 0}, {"maybe", false, 1}, {"enabled", false, 1}};
    ScratchDir dir;
    writeFile(dir.file("settings.json"), R"({"ads": {"enabled": false}})");
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.value);
        LogCapture log;
        const Settings s =
            Settings::load(dir.file("settings.json"), Environment::of({{"BEARBRAWL_ADS_ENABLED", c.value}}));
        EXPECT_EQ(s.ads.enabled, c.enabled);
        EXPECT_EQ(log.problems().size(), c.warnings) << log.joined();
    }
}

TEST(Settings, PlainHttpOnlyForALoopbackHost) {
    struct SchemeCase {
        const char* host;
        const char* scheme;
        const char* expected;
        bool warns = false;
    };
    const SchemeCase cases[] = {
        {"127.0.0.1", "http", "http"},
        {"127.200.3.4:8080", "http", "http"},
        {"localhost", "HTTP", "http"},
        {"LocalHost:3000", "http", "http"},
        {"::1", "http", "http"},
        {"[::1]:8443", "http", "http"},
        {"api.example.com", "http", "https", true},
        {"128.0.0.1", "http", "https", true},
        {"10.0.0.1", "http", "https", true},
        {"127.1", "http", "https", true},  // shorthand forms are not accepted as addresses
        {"0177.0.0.1", "http", "https", true},
        {"127.0.0.1.example.com", "http", "https", true},
        {"localhost.example.com", "http", "https", true},
        {"example.com@127.0.0.1", "http", "https", true},
        {"127.0.0.1:80@example.com", "http", "https", true},
        {"[::2]", "http", "https", true},
        {"[::1]x", "http", "https", true},
        {"", "http", "https", true},
        {"api.example.com", "ftp", "https", true},
        {"localhost", "gopher", "https", true},
        {"api.example.com", "HTTPS", "https"},
    };
    for (const SchemeCase& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + "://" + c.host);
        LogCapture log;
        Settings s;
        s.backend.host = c.host;
        s.backend.scheme = c.scheme;
        s.enforceSecureScheme();
        EXPECT_EQ(s.backend.scheme, c.expected);
        EXPECT_EQ(log.problems().size(), c.warns ? 1u : 0u) << log.joined();
    }
}

TEST(Settings, SecretsNeverReachTheLog) {
    const std::string secrets[] = {"AK-5f3e9c", "CK-77d1a0", "PRESENT-2024", "ENV-CK-31b2"};
    ScratchDir dir;
    const std::string good = dir.file("good.json");
    // Secrets also sit where they do not belong, as the value of an unknown key and as the ads
    // switch, since a warning that quoted the offending value would print them.
    writeFile(good,
              R"({"backend": {"host": "api.example.com", "scheme": "http", "applicationKey": "AK-5f3e9c",
                        "clientKey": "CK-77d1a0", "bogus": "AK-5f3e9c"},
                        "presentCode": "PRESENT-2024", "ads": {"enabled": "AK-5f3e9c"}})");
    const std::string cut = dir.file("cut.json");
    // The comma after the client key is missing, so parsing stops right beside a secret, and an
    // error message that quoted the nearby text would be caught.
    writeFile(cut,
              R"({"presentCode": "PRESENT-2024", "backend": {"clientKey": "CK-77d1a0" "applicationKey")");

    LogCapture log;
    const Settings s = Settings::load(good, Environment::of({{"BEARBRAWL_CLIENT_KEY", "ENV-CK-31b2"},
                                                             {"BEARBRAWL_ADS_ENABLED", "AK-5f3e9c"}}));
    Settings::load(cut, kNoEnv);
    // These two asserts prove that the secrets were really read; otherwise their absence from the
    // log would mean nothing.
    ASSERT_EQ(s.backend.clientKey, "ENV-CK-31b2");
    ASSERT_EQ(s.presentCode, "PRESENT-2024");
    const std::string everything = log.joined() + s.describe();
    // The lower bound makes sure there were messages to search, as an empty log would pass the
    // loop below without showing anything.
    ASSERT_GE(log.problems().size(), 4u) << everything;  // http refused, bad key, bad switch, cut file
    for (const std::string& secret : secrets) EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
    EXPECT_NE(s.describe().find("backend.clientKey=(set)"), std::string::npos) << s.describe();
    EXPECT_NE(Settings{}.describe().find("presentCode=(empty)"), std::string::npos);
}

TEST(Settings, SavedFileIsPrivateAndReadsBackTheSame) {
    ScratchDir dir;
    const std::string path = dir.file("config/bearbrawl/settings.json");
    const Settings s = with([](Settings& v) {
        // The round trip needs a loopback host here: with another one, load would turn http into
        // https and the comparison would fail.
        v.backend = {"localhost:8080", "http", "ak", "ck"};
        v.links.shareCompose = "https://example.com/intent?text=";
        v.presentCode = "くま";
        v.ads = {false, "h", "r", "n"};
    });
    ASSERT_TRUE(s.save(path));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions. 0600 lets the owner
    // read and write and gives nobody else access, which matters because the file holds keys.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A folder needs the execute bit to be entered, hence 0700 rather than 0600. Both created
    // levels are checked, not just the innermost.
    for (const char* folder : {"config", "config/bearbrawl"}) {
        ASSERT_EQ(stat(dir.file(folder).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    LogCapture log;
    EXPECT_EQ(Settings::load(path, kNoEnv), s);
    EXPECT_TRUE(log.problems().empty()) << log.joined();
}

// The shipped example must hold exactly the keys the game reads, so it cannot drift from the code.
TEST(Settings, ExampleFileHasEveryKeyAndNothingElse) {
    std::ifstream in(std::string(BB_TEST_SOURCE_DIR) + "/../config/settings.example.json");
    ASSERT_TRUE(in) << "config/settings.example.json";
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LogCapture log;
    Settings s;
    // This covers one direction: a key in the example that the code does not know would be
    // reported as a problem. The comparison of the two documents below covers the other, a key the
    // example lacks.
    EXPECT_TRUE(s.parse(text, "settings.example.json"));
    EXPECT_TRUE(log.problems().empty()) << log.joined();

    rapidjson::Document example, full;
    example.Parse(text.c_str());
    // The reference list of keys comes from serialising default settings, so it is complete only
    // as long as toJson also writes members that still have their default value.
    full.Parse(Settings{}.toJson().c_str());
    ASSERT_TRUE(example.IsObject());
    ASSERT_TRUE(full.IsObject());
    for (const auto& group : full.GetObject()) {
        const std::string name = group.name.GetString();
        ASSERT_TRUE(example.HasMember(name.c_str())) << name;
        // Values at the top level, such as presentCode, have no inner keys to compare.
        if (!group.value.IsObject()) continue;
        for (const auto& key : group.value.GetObject())
            EXPECT_TRUE(example[name.c_str()].HasMember(key.name)) << name << "." << key.name.GetString();
    }
}

}  // namespace
