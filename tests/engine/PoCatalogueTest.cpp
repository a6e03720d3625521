/*
 * Parses gettext PO text held in string literals and checks lookups, plural choice and the errors
 * for malformed input. parsed() puts a header in front of the body and turns a parse failure into
 * a test failure, while found() makes a missing translation visible as text. The error cases call
 * the parser directly, since there a refusal is the expected result.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/PoCatalogue.h"

namespace bb {
namespace {

// The entry with the empty id is the header, and its text holds the fields. In a raw string \n
// stays a backslash and an n, so the parser has to unescape it.
constexpr const char* kHeader = R"(msgid ""
msgstr ""
"Language: en\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"
)";

// A failed parse is recorded and an empty catalogue returned, so the calling test goes on to its
// lookups instead of reading an empty result.
PoCatalogue parsed(const std::string& body, const char* header = kHeader) {
    std::string error;
    auto cat = PoCatalogue::parse(std::string(header) + body, &error);
    EXPECT_TRUE(cat) << error;
    return cat ? *cat : *PoCatalogue::parse("");
}

std::string found(const PoCatalogue& cat, const std::string& id) {
    const std::string* text = cat.find(id);
    // The marker keeps an absent entry apart from one whose text is empty.
    return text ? *text : "<none>";
}

TEST(PoCatalogue, ReadsEntriesAsTranslatorsToolsWriteThem) {
    const PoCatalogue cat = parsed(R"(
# a translator's comment
#: game/scenes/SC_Menu.h:34
msgid "メニュー"
msgstr "Menu"

#, c-format
msgid ""
"倒した回数\n"
"%d / %d"
msgstr ""
"Beaten\n"
"%d / %d"

msgid "引用 \"と\" 記号 \\ \t"
msgstr "quote \"and\" sign \\ \t"

#, fuzzy
msgid "あいまい"
msgstr "a guess"

msgid "未訳"
msgstr ""

#~ msgid "古い"
#~ msgstr "old"

msgctxt "button"
msgid "外す"
msgstr "Let go"

msgid "外す"
msgstr "Remove"
)");
    // These are ordinary literals, so \n is a real line break here, and split strings are expected
    // joined without a separator. An entry with a context is found under context, byte 4, id,
    // which lets it stand beside the plain entry of the same id.
    const struct {
        const char* id;
        const char* expected;
    } kCases[] = {
        {"メニュー", "Menu"},
        {"倒した回数\n%d / %d", "Beaten\n%d / %d"},
        {"引用 \"と\" 記号 \\ \t", "quote \"and\" sign \\ \t"},
        {"あいまい", "<none>"},  // fuzzy: not yet a translation
        {"未訳", "<none>"},      // empty: the id stands
        {"古い", "<none>"},      // obsolete
        {"外す", "Remove"},
        {"button\x04外す", "Let go"},
    };
    for (const auto& c : kCases) EXPECT_EQ(found(cat, c.id), c.expected) << c.id;
    EXPECT_EQ(cat.headerField("Language"), "en");
    // Fuzzy and untranslated entries are kept in the list even though find() gives nothing for
    // them.
    EXPECT_EQ(cat.entries().size(), 7u) << "every entry but the header and the obsolete one";
}

TEST(PoCatalogue, PluralFormsFollowTheHeaderRule) {
    // Traces of the three-form rule: 21 ends in 1 and is not 11, so form 0. 23 ends in 3 and 23 >=
    // 20, so form 1. 12 ends in 2 but lies between 10 and 19, so form 2. For n*2-1 with n = 3 the
    // result 5 exceeds the two forms and falls back to 0.
    const struct {
        const char* rule;
        unsigned long n;
        unsigned long index;
    } kCases[] = {
        {"nplurals=2; plural=(n != 1);", 1, 0},
        {"nplurals=2; plural=(n != 1);", 0, 1},
        {"nplurals=2; plural=(n != 1);", 9, 1},
        {"nplurals=1; plural=0;", 5, 0},
        // Three forms with ?:, %, && and ||, as Slavic catalogues write them.
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : "
         "2);",
         21, 0},
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : "
         "2);",
         23, 1},
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : "
         "2);",
         12, 2},
        {"nplurals=2; plural=!(n > 1);", 3, 0},
        {"nplurals=2; plural=n / 0;", 3, 0},    // division by zero gives 0, not a crash
        {"nplurals=2; plural=n+;", 3, 0},       // an unreadable rule: always the first form
        {"nplurals=2; plural=(n*2-1);", 3, 0},  // an index past nplurals: the first form
        {"nplurals=2; plural=((((n)))) == 3;", 3, 1},
    };
    for (const auto& c : kCases) {
        // The doubled backslash writes the two characters \n into the PO text, as a file would
        // have them.
        const std::string header = std::string("msgid \"\"\nmsgstr \"Plural-Forms: ") + c.rule + "\\n\"\n";
        const PoCatalogue cat = parsed("", header.c_str());
        EXPECT_EQ(cat.pluralIndex(c.n), c.index) << c.rule << " n=" << c.n;
    }

    const PoCatalogue cat = parsed(R"(
msgid "%d枚所持"
msgid_plural "%d枚所持"
msgstr[0] "%d copy"
msgstr[1] "%d copies"
)");
    EXPECT_EQ(*cat.findPlural("%d枚所持", 1), "%d copy");
    EXPECT_EQ(*cat.findPlural("%d枚所持", 4), "%d copies");
    // A lookup without a count yields the first form.
    EXPECT_EQ(*cat.find("%d枚所持"), "%d copy");
}

TEST(PoCatalogue, BrokenTextIsRefusedWithTheLine) {
    // The texts have no header, so each refusal comes from the entry itself. A missing msgstr is
    // reported at the line where its entry starts; for the duplicate, no particular line is
    // required.
    const struct {
        const char* text;
        const char* where;
    } kCases[] = {
        {"msgid \"a\"\n", "line 1"},                                         // no msgstr
        {"msgid \"a\"\nmsgstr \"b\n", "line 2"},                             // unterminated string
        {"msgid \"a\"\nmsgstr \"b\"\n\"c\" trailing\n", "line 3"},           // junk after a string
        {"\"stray\"\n", "line 1"},                                           // a string outside an entry
        {"msgid \"a\"\nmsgstr \"b\"\nmsgid \"a\"\nmsgstr \"c\"\n", "line"},  // a duplicate
        {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[1] \"x\"\n", "line 3"},   // forms out of order
        {"msgid \"a\"\nmsgstr \"\\q\"\n", "line 2"},                         // an unknown escape
        {"msgstr \"b\"\n", "line 1"},                                        // msgstr before msgid
    };
    for (const auto& c : kCases) {
        std::string error;
        EXPECT_FALSE(PoCatalogue::parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
    }
}

}  // namespace
}  // namespace bb
