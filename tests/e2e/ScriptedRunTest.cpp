// The real program driven by input scripts, as a bug report or a walkthrough would run it.
// The pictures are also copied to <build>/e2e-shots/ to be looked at.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Image.h"
#include "services/sqlite/SqlitePreferenceStore.h"
#include "support/Files.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

using Outcome = test::ProgramRun;
using test::distinctColours;

// Runs the built game as a separate process inside a scratch directory and judges it only by what
// it leaves behind: exit status, captured output, pictures and the preference store. A test that
// needs a save past the opening has to write it before play, because the launch reads the save to
// choose between the opening story and the title. The reset tests also look at the save afterwards
// to see whether the stored progress survived.
class ScriptedRun : public ::testing::Test {
protected:
    // Runs bearbrawl headless on the scratch save with the script; stdin is not a terminal.
    Outcome play(const std::string& script, const std::string& extra = "") {
        test::writeFile(dir.file("script.txt"), script);
        // The data directory and the script are relative names, so both resolve inside the scratch
        // directory, where the tests later look for the results.
        return test::runBearbrawl(dir.path(), "--headless --data-dir data --config none.json " + extra +
                                                  " --input-script script.txt");
    }
    // The picture the run wrote, also kept under the build tree.
    Image shot(const std::string& name) {
        const std::string path = dir.file(name);
        const fs::path keep = fs::path(BB_BINARY_DIR) / "e2e-shots";
        fs::create_directories(keep);
        // With an error code passed, a failed copy does not throw and the code is not looked at:
        // the kept picture is a convenience, and the test goes on with the one in the scratch
        // directory.
        std::error_code ec;
        fs::copy_file(path, keep / name, fs::copy_options::overwrite_existing, ec);
        return Image::loadFile(path);
    }
    // A save whose opening is over, so the launch goes to the title.
    void openingCleared() { test::writeOpeningClearedSave(dir.file("data")); }
    test::ScratchDir dir;
};

TEST_F(ScriptedRun, AFirstLaunchScriptPhotographsTheOpeningStoryPageByPage) {
    // Splash and logo take 0.5 + 1.8 = 2.3 s, so waiting 2.5 s puts the first picture 0.2 s into
    // the story.
    const Outcome run = play(
        "# splash 0.5 s, logo 1.8 s, then the opening story\n"
        "wait 2.5\n"
        "shot story-1.png\n"
        "tap 550 140\n"
        "wait 0.2\n"
        "shot story-2.png\n",
        "--clock 1700000000 --seed 5");
    ASSERT_EQ(run.status, 0) << run.output;
    const Image first = shot("story-1.png");
    const Image second = shot("story-2.png");
    ASSERT_EQ(first.width(), 640);
    ASSERT_EQ(first.height(), 1136);
    EXPECT_GT(distinctColours(first), 50) << "a picture and its text, not a blank screen";
    EXPECT_NE(test::readFile(dir.file("story-1.png")), test::readFile(dir.file("story-2.png")))
        << "the tap on the next button turned the page";
    EXPECT_EQ(second.width(), 640);

    // The logo ended 2.3 s into the run by the script's clock: that is when the first start was saved.
    const auto store = SqlitePreferenceStore::open(dir.file("data/preferences.db"));
    // The store keeps whole seconds: 1700000000 plus 2.3 s is saved as 1700000002.
    EXPECT_EQ(store->getInt("saveAppTime", 0), 1700000002);
}

TEST_F(ScriptedRun, ALaunchAfterTheOpeningPhotographsTheTitle) {
    openingCleared();
    // The splash and logo still play here, so 3.5 s leaves about 1.2 s of title before the
    // picture.
    const Outcome run = play("wait 3.5\nshot title.png\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const Image title = shot("title.png");
    ASSERT_FALSE(title.empty());
    EXPECT_GT(distinctColours(title), 50);
}

TEST_F(ScriptedRun, ABadLineStopsBeforeTheGameStartsWithItsLineNumber) {
    const Outcome run = play("wait 1\ntap 10\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("script.txt line 2: tap needs two numbers"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir.file("data/preferences.db"))) << "nothing was loaded or saved";
}

TEST_F(ScriptedRun, AResetWithNobodyToConfirmItChangesNothing) {
    openingCleared();
    const Outcome run = play("wait 0.1\n", "--reset-save");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("nothing was changed"), std::string::npos) << run.output;
    const auto store = SqlitePreferenceStore::open(dir.file("data/preferences.db"));
    // The default is false, so true can only come from the flag still being stored.
    EXPECT_TRUE(store->getBool("mission_mission01_stage_stage02_clear", false));
}

TEST_F(ScriptedRun, AResetConfirmedOnATerminalStartsANewGameAndKeepsTheOldSave) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) for a terminal";
    const struct {
        const char* answer;
        int status;
        bool reset;
    } kAnswers[] = {{"no", 1, false}, {"yes", 0, true}};
    // Both answers share one scratch directory, so "no" has to come first: a save set aside by
    // "yes" would still be there and be counted against it.
    for (const auto& a : kAnswers) {
        SCOPED_TRACE(a.answer);
        openingCleared();
        // script(1) gives the program a terminal and types the answer into it.
        const std::string command = "cd '" + dir.path() + "' && echo " + a.answer + " | script -qec \"'" +
                                    std::string(BB_BINARY_DIR) +
                                    "/bearbrawl' --reset-save --headless --frames 2 --data-dir data --config "
                                    "none.json\" /dev/null >reset.log 2>&1";
        // The pipeline's status is that of script, whose -e option passes on the game's own exit
        // status.
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), a.status) << test::readFile(dir.file("reset.log"));
        const auto store = SqlitePreferenceStore::open(dir.file("data/preferences.db"));
        EXPECT_EQ(store->getBool("mission_mission01_stage_stage02_clear", false), !a.reset);
        int keptAside = 0;
        for (const auto& entry : fs::directory_iterator(dir.file("data"))) {
            keptAside += entry.path().filename().string().starts_with("preferences.db.reset-");
        }
        EXPECT_EQ(keptAside > 0, a.reset);
    }
}

TEST_F(ScriptedRun, HelpPrintsTheUsageAndStartsNoGame) {
    // Called without the fixture's play, since no script is needed; the data directory is named so
    // that a save opened by mistake would show up below.
    const Outcome run = test::runBearbrawl(dir.path(), "--help --data-dir data");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("usage: bearbrawl"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir.file("data"))) << "no save was opened";
}

TEST_F(ScriptedRun, TheEngineShowcaseIsStillThere) {
    const std::string command = "'" + std::string(BB_BINARY_DIR) +
                                "/bearbrawl' --showcase --headless --frames 3 " +
                                "</dev/null >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    // Output is discarded, so the exit status is the only evidence; a crash fails here or as a
    // nonzero status from the shell.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
}

}  // namespace
}  // namespace bb
