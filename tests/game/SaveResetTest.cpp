/*
 * Checks that resetting the save renames it instead of deleting it, and only after a typed yes on
 * a terminal. Each test starts with a save and its "-wal" journal in a scratch directory, feeds
 * the answer through a string stream, and then looks at the result code and the files left on
 * disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "game/core/SaveReset.h"
#include "support/Files.h"
#include "support/ScratchDir.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

class SaveResetTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeFile(save, "progress");
        test::writeFile(save + "-wal", "latest writes");
    }
    SaveReset::Result answer(const std::string& typed, bool interactive = true) {
        std::istringstream in(typed);
        return SaveReset::confirmAndReset(save, in, said, interactive);
    }

    test::ScratchDir dir;
    // Must be declared after dir, because members are initialised in declaration order and this
    // path is built from dir.
    const std::string save = dir.file("preferences.db");
    std::ostringstream said;
};

// Only the exact lower-case word counts, and even that is turned down when the session is not
// interactive. Both files must keep their contents in each case.
TEST_F(SaveResetTest, OnlyAYesOnATerminalSetsTheSaveAside) {
    const struct {
        const char* typed;
        bool interactive;
        SaveReset::Result result;
    } kCases[] = {
        {"yes\n", false, SaveReset::Result::NoTerminal},  // nobody asked, nothing read
        {"\n", true, SaveReset::Result::Declined},
        {"y\n", true, SaveReset::Result::Declined},
        {"YES\n", true, SaveReset::Result::Declined},
        {"", true, SaveReset::Result::Declined},  // end of input
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(answer(c.typed, c.interactive), c.result);
        EXPECT_EQ(test::readFile(save), "progress");
        EXPECT_EQ(test::readFile(save + "-wal"), "latest writes");
    }
}

TEST_F(SaveResetTest, AConfirmedResetKeepsTheOldSaveAndItsJournalUnderANewName) {
    ASSERT_EQ(answer("yes\n"), SaveReset::Result::Reset);
    EXPECT_FALSE(fs::exists(save));
    EXPECT_FALSE(fs::exists(save + "-wal"));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 is a starts-with test: whatever is left in the directory must
        // carry the reset name.
        ASSERT_EQ(name.rfind("preferences.db.reset-", 0), 0u) << name;
        // Files are recognised by content because their names hold a varying suffix; each match
        // adds 1, so save and journal give 2.
        kept += test::readFile(entry.path().string()) == "progress" ||
                test::readFile(entry.path().string()) == "latest writes";
    }
    EXPECT_EQ(kept, 2);
    EXPECT_NE(said.str().find(".reset-"), std::string::npos) << "the player is told where it went";
}

TEST_F(SaveResetTest, ResetsInTheSameSecondNeverOverwriteAnEarlierOne) {
    std::string first, second;
    // Passing the same stamp twice forces the name clash; the second save must get "-2" and leave
    // the first pair as it was.
    ASSERT_TRUE(SaveReset::moveAside(save, "20240101-120000", &first));
    test::writeFile(save, "second game");
    ASSERT_TRUE(SaveReset::moveAside(save, "20240101-120000", &second));
    EXPECT_EQ(first, save + ".reset-20240101-120000");
    EXPECT_EQ(second, save + ".reset-20240101-120000-2");
    EXPECT_EQ(test::readFile(first), "progress");
    EXPECT_EQ(test::readFile(first + "-wal"), "latest writes");
    EXPECT_EQ(test::readFile(second), "second game");

    std::string none = "unchanged";
    // With no save there, the call still counts as a success and overwrites the output name, which
    // the initial "unchanged" makes visible.
    EXPECT_TRUE(SaveReset::moveAside(save, "20240101-120000", &none)) << "no save left: nothing to move";
    EXPECT_EQ(none, "");
}

}  // namespace
}  // namespace bb
