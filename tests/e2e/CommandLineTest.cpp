// The program's switches as a user types them: help, version, and bad command lines that must stop
// before anything starts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "engine/services/SaveLock.h"
#include "support/Files.h"
#include "support/ScratchDir.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

// The status stays apart from real exit statuses, which are 0 to 255: -1 means that there was
// none.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Each test gets a new fixture and so a new scratch directory. Runs within one test share it: a
// save left by one run is there for the next, while out.txt and err.txt are overwritten, which is
// why run() reads them back at once.
class CommandLineRun : public ::testing::Test {
protected:
    // bearbrawl with args, in the scratch directory, on a scratch data directory, with no terminal;
    // env is "NAME=value ..." for the program.
    Outcome run(const std::string& args, const std::string& env = "") {
        // The shell splits args into words, so a test can pass several switches in one string. env
        // stands before the command as assignments, which reach this program only and not the test
        // process; the two fixed variables come after it and win over the same names in env.
        const std::string command = "cd '" + dir.path() + "' && " + env + " BEARBRAWL_DATA_DIR='" +
                                    dir.file("data") + "' BEARBRAWL_CONFIG=none.json '" +
                                    std::string(BB_BINARY_DIR) + "/bearbrawl' " + args +
                                    " </dev/null >out.txt 2>err.txt";
        Outcome r;
        const int raw = std::system(command.c_str());
        // A run that was ended by a signal, or a shell that could not be started, has no exit
        // status to extract, so it becomes -1 and fails every status check.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = test::readFile(dir.file("out.txt"));
        r.err = test::readFile(dir.file("err.txt"));
        return r;
    }

    test::ScratchDir dir;
};

// The newline that ends the text does not start another line: "a\nb\n" gives two entries. The row
// count in the frame times test depends on this.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Checks a command line inside the test process, without starting the program. The first entry
// stands for the program's name, as in main. argv only points into args, so both must stay alive
// until check() has returned.
CommandLine::Parsed checked(std::vector<std::string> args) {
    std::vector<const char*> argv{"bearbrawl"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return CommandLine::check(CommandLine::normalise(int(argv.size()), argv.data()));
}

// Every reader takes its values from the checked table, typed as the switch's row says.
TEST(CommandLineValues, EachSwitchReadsAsItsTypeAndTheLaunchOptionsComeFromTheTable) {
    // Mixes both spellings of a value, --frames=12 and a separate word. The seed is the largest
    // 64-bit unsigned number, which would not survive a detour through a signed integer or a
    // double.
    const CommandLine::Parsed game = checked({"--headless",     "--frames=12",
                                              "--screenshot",   "a.png",
                                              "--window",       "800x600",
                                              "--renderer",     "software",
                                              "--data-dir",     "/tmp/d",
                                              "--config",       "/tmp/c.json",
                                              "--seed",         "18446744073709551615",
                                              "--clock",        "1700000000",
                                              "--input-script", "s.txt",
                                              "--frame-times",  "t.txt"});
    ASSERT_EQ(game.error, "");
    EXPECT_EQ(game.mode, CommandLine::Mode::Game);
    EXPECT_EQ(game.get<uint64_t>("--seed"), 18446744073709551615u);
    EXPECT_EQ(game.get<int64_t>("--clock"), 1700000000);
    EXPECT_EQ(game.text("--input-script"), "s.txt");
    EXPECT_FALSE(game.has("--reset-save"));
    // The types must match exactly: a reader that asks for the wrong one gets no value rather than
    // a converted one.
    EXPECT_EQ(game.get<int>("--seed"), std::nullopt) << "asked for as another type than its row's";
    const LaunchOptions o = game.launchOptions();
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.window, Size(800, 600));
    EXPECT_EQ(o.renderer, "software");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.configFile, "/tmp/c.json");
    EXPECT_EQ(o.frameTimes, "t.txt");

    // A frame count of 0 means the same as leaving the switch out: the headless default with
    // --headless, otherwise 0. When the switch is repeated the last value counts, so 1 and then 3
    // gives 3.
    const struct {
        std::vector<std::string> args;
        int frames;
    } kFrames[] = {{{"--headless"}, LaunchOptions::kHeadlessFrames},
                   {{"--headless", "--frames", "0"}, LaunchOptions::kHeadlessFrames},
                   {{"--frames", "0"}, 0},
                   {{}, 0},
                   {{"--headless", "--frames", "1", "--frames", "3"}, 3}};
    for (const auto& c : kFrames) EXPECT_EQ(checked(c.args).launchOptions().frames, c.frames);

    const CommandLine::Parsed simulate =
        checked({"--simulate", "mission02/stage01", "--seed", "7", "--bot", "idle", "--max-seconds", "2.5"});
    ASSERT_EQ(simulate.error, "");
    EXPECT_EQ(simulate.mode, CommandLine::Mode::Simulate);
    EXPECT_EQ(simulate.get<CommandLine::Stage>("--simulate"), (CommandLine::Stage{"mission02", "stage01"}));
    EXPECT_EQ(simulate.text("--bot"), "idle");
    EXPECT_EQ(simulate.get<double>("--max-seconds"), 2.5);
    // A switch that was not given reads as no value, even when another switch of the same type,
    // here --simulate, was.
    EXPECT_EQ(simulate.get<CommandLine::Stage>("--battle"), std::nullopt);
}

TEST_F(CommandLineRun, HelpListsEverySwitchOnALineOfItsOwn) {
    const Outcome help = run("--help");
    ASSERT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(run("-h").out, help.out);
    const char* kSwitches[] = {
        "--help",        "--version",      "--showcase", "--battle",     "--simulate",   "--dump-catalogue",
        "--dump-save",   "--headless",     "--frames",   "--screenshot", "--window",     "--renderer",
        "--frame-times", "--input-script", "--clock",    "--seed",       "--reset-save", "--bot",
        "--max-seconds", "--data-dir",     "--config"};
    std::vector<std::string> listed;  // the switch each line starts with
    // Only the first word of a line counts, after skipping the short form "-h,". A switch that is
    // merely mentioned in another one's description is therefore not taken for a listing.
    for (const std::string& line : lines(help.out)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "-h,") words >> word;
        listed.push_back(word);
    }
    // Exactly one: 0 means that the help leaves the switch out, 2 that it lists it twice. A new
    // switch must be added to kSwitches by hand to be covered here.
    for (const char* name : kSwitches)
        EXPECT_EQ(std::count(listed.begin(), listed.end(), name), 1) << name << " in\n" << help.out;
    EXPECT_TRUE(help.err.empty()) << help.err;
}

// Each switch the help names is one the program takes: one with a value asks for it when it is
// missing, one without gets past the check to the unknown switch after it.
TEST_F(CommandLineRun, EverySwitchInTheHelpIsKnownToTheProgram) {
    // Counts the switches tried. Without the check on it at the end, a help text that printed
    // nothing would skip the loop and pass.
    int checked = 0;
    for (const std::string& line : lines(run("--help").out)) {
        std::istringstream words(line);
        std::string name, value;
        words >> name;
        if (name == "-h,") words >> name;
        // Skips headings and other text, and the two switches that answer with status 0 instead of
        // an error.
        if (name.rfind("--", 0) != 0 || name == "--help" || name == "--version") continue;
        words >> value;
        // The word after the name tells the two kinds apart: a placeholder such as N or FILE
        // starts with a capital, a description must not. A switch without a value whose
        // description began with a capital would be run alone here and would not give the expected
        // message.
        const bool takesValue = !value.empty() && std::isupper(static_cast<unsigned char>(value[0]));
        SCOPED_TRACE(name);
        // Both forms are bad on purpose, so the program stops at the check. For --frames N the run
        // is "--frames" alone, which must ask for its value.
        const Outcome r = run(takesValue ? name : name + " --no-such-switch");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(takesValue ? name + " needs a value" : "unknown switch --no-such-switch"),
                  std::string::npos)
            << r.err;
        ++checked;
    }
    EXPECT_GE(checked, 15);
}

TEST_F(CommandLineRun, VersionPrintsTheVersion) {
    const Outcome r = run("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("bearbrawl ") + BB_VERSION + "\n");
}

TEST_F(CommandLineRun, ABadCommandLineStopsWithAMessageAndStatus2BeforeAnythingStarts) {
    // Some rows fix how words are read. In "--screenshot --frames 2" the next switch is not
    // swallowed as the file name, but "-1" after --frames is taken as its value and then rejected.
    // The later rows use switches that are valid alone but not in that mode or together.
    const struct {
        const char* args;
        const char* message;
    } kCases[] = {
        {"--headless --frames 2 --fullscreen", "unknown switch --fullscreen"},
        {"--headless --frames 2 extra", "unexpected argument \"extra\""},
        {"--headless --frames", "--frames needs a value (N)"},
        {"--headless --frames ten", "bad --frames \"ten\""},
        {"--headless --frames -1", "bad --frames \"-1\""},
        {"--headless --frames=2x", "bad --frames \"2x\""},
        {"--headless --window 800", "bad --window \"800\""},
        {"--headless --renderer vulkan", "bad --renderer \"vulkan\": want opengl, opengles2 or software"},
        {"--battle mission02/stage01 --renderer gl", "bad --renderer \"gl\""},
        {"--headless --clock soon", "bad --clock \"soon\""},
        {"--headless --seed -4", "bad --seed \"-4\""},
        {"--headless --screenshot --frames 2", "--screenshot needs a value (FILE)"},
        {"--headless --input-script", "--input-script needs a value (FILE)"},
        {"--battle mission02", "bad --battle \"mission02\""},
        {"--simulate mission02/stage01 --seed 1 --bot fancy", "bad --bot \"fancy\""},
        {"--simulate mission02/stage01 --seed 1 --bot idle --max-seconds 0", "bad --max-seconds \"0\""},
        {"--simulate mission02/stage01 --seed 1 --bot idle --window 10x10",
         "--window does not go with --simulate"},
        {"--showcase --reset-save", "--reset-save does not go with --showcase"},
        {"--headless --bot idle", "--bot does not go with the game"},
        {"--battle mission02/stage01 --simulate mission02/stage01",
         "--battle and --simulate do not go together"},
        {"--dump-save --headless", "--headless does not go with --dump-save"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.args);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(std::string("bearbrawl: ") + c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        // The cases share one directory, so a run that created the data directory would make the
        // cases after it fail here too.
        EXPECT_FALSE(fs::exists(dir.file("data"))) << "the game did not start";
    }
}

TEST_F(CommandLineRun, OnlyARunThatPlaysSoundOpensTheDeviceAndTheSoundLibrariesKeepQuiet) {
    // ALSA with no sound card: the library's own complaints must not reach the terminal.
    const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=/nonexistent";
    // The headless run gets the same broken sound setup, so its silence shows that it never tried
    // the device.
    const Outcome headless = run("--battle mission02/stage01 --headless --frames 3", env);
    EXPECT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(headless.err.find("audio"), std::string::npos) << headless.err;
    const Outcome windowed = run("--battle mission02/stage01 --frames 3", env);
    EXPECT_EQ(windowed.status, 0) << windowed.err;
    // This warning proves that the windowed run did try to open the device; without it, the
    // missing library output below would prove nothing.
    EXPECT_NE(windowed.err.find("audio: "), std::string::npos) << windowed.err;  // the game's own warning
    EXPECT_EQ(windowed.err.find("ALSA lib"), std::string::npos) << windowed.err;
}

// The bench finds a scripted moment's frames by the script's own clock: the steps so far.
TEST_F(CommandLineRun, FrameTimesListEveryFrameByTheGameTimeItBegan) {
    const Outcome r = run("--battle mission02/stage01 --headless --frames 5 --frame-times times.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines(test::readFile(dir.file("times.txt")));
    // Must stop the test on failure, because the next line reads rows[0].
    ASSERT_EQ(rows.size(), 6u) << "a header and a row a frame";
    EXPECT_EQ(rows[0].front(), '#');
    for (size_t i = 1; i < rows.size(); ++i) {
        double at = -1, ms = -1;
        ASSERT_EQ(std::sscanf(rows[i].c_str(), "%lf %lf", &at, &ms), 2) << rows[i];
        // Game time goes up by a fixed 1/60 s a frame, however long the frame took: the first row
        // is at 0, the fifth at 4/60, about 0.0667. The second column is the measured time, which
        // can only be checked to be above 0.
        EXPECT_NEAR(at, double(i - 1) / 60.0, 1e-4) << rows[i];
        EXPECT_GT(ms, 0.0) << rows[i];
    }
    // The directory in the path does not exist, so the file cannot be opened. Only the message is
    // checked, not the exit status.
    EXPECT_NE(run("--battle mission02/stage01 --headless --frames 2 --frame-times no/such/dir/t.txt")
                  .err.find("cannot write the frame times"),
              std::string::npos);
}

TEST_F(CommandLineRun, AValueMayFollowAnEqualsSign) {
    // run() also sets BEARBRAWL_DATA_DIR to "data", so this shows that the switch wins over the
    // variable.
    const Outcome r = run("--dump-save --data-dir=" + dir.file("elsewhere"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.front(), '{');
    EXPECT_FALSE(fs::exists(dir.file("data"))) << "the flag's directory, not the variable's";
}

// One game per save: a second copy stops before it touches the save; the dumps still read it.
TEST_F(CommandLineRun, ASecondCopyOnASaveInUseSaysSoAndStops) {
    const std::string data = dir.file("data");
    ASSERT_EQ(run("--headless --frames 2").status, 0);  // a save to hold
    // The bytes of the save, compared after each refused run. This matters most for --reset-save,
    // which must be stopped before it resets anything.
    const std::string save = test::readFile(data + "/preferences.db");
    {
        // The test process itself plays the first copy. The lock is held until the end of this
        // block, so every run that must be refused has to stay inside it.
        const auto held = SaveLock::acquire(data);  // the first copy, still running
        ASSERT_TRUE(held);
        for (const char* args :
             {"--headless --frames 30", "--battle mission01/stage01 --headless --frames 30",
              "--reset-save --headless"}) {
            SCOPED_TRACE(args);
            const Outcome r = run(args);
            // Status 1, not the 2 of a bad command line: the switches are fine, but the save is
            // taken.
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find("in use by another copy of the game"), std::string::npos) << r.err;
            EXPECT_EQ(test::readFile(data + "/preferences.db"), save);
        }
        const Outcome dump = run("--dump-save");
        EXPECT_EQ(dump.status, 0) << dump.err;
        EXPECT_NE(dump.out.find("chara_kuma_img_id"), std::string::npos) << dump.out;
    }
    // Runs after the block has released the lock, and shows that the refused runs left nothing
    // behind that blocks a new game.
    EXPECT_EQ(run("--headless --frames 2").status, 0) << "the lock went with the first copy";
}

}  // namespace
}  // namespace bb
