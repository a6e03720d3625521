/*
 * Starts the built program as a shell command and reads back how it ended and what it printed,
 * prepares save data for such a run, and measures how varied a picture is.
 */
#include "ProgramRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "Files.h"
#include "services/sqlite/SqlitePreferenceStore.h"

namespace bb::test {

ProgramRun runBearbrawl(const std::string& dir, const std::string& args,
                        const std::map<std::string, std::string>& env) {
    std::string vars;
    // Each pair becomes an assignment before the program's name, so A with value 1 gives "A='1' "
    // and applies to that one command.
    for (const auto& [name, value] : env) vars += name + "='" + value + "' ";
    const std::string log = dir + "/run.log";
    const std::string command = "cd '" + dir + "' && " + vars + "'" + std::string(BB_BINARY_DIR) +
                                "/bearbrawl' " + args + " </dev/null >'" + log + "' 2>&1";
    ProgramRun run;
    const int raw = std::system(command.c_str());
    if (WIFEXITED(raw)) {
        run.status = WEXITSTATUS(raw);
        // The shell reports a child killed by a signal as 128 + the signal.
        if (run.status > 128) run.signal = run.status - 128;
    }
    run.output = readFile(log);
    return run;
}

void writeOpeningClearedSave(const std::string& dataDir) {
    std::filesystem::create_directories(dataDir);
    SqlitePreferenceStore::open(dataDir + "/preferences.db")
        ->setBool("mission_mission01_stage_stage02_clear", true);
}

int distinctColours(const Image& image) {
    if (image.empty()) return 0;
    int changes = 0;
    Color4B last = image.getPixel(0, 0);
    // Samples every 16th pixel, so a 640 × 1136 frame gives 40 × 71 points. The last colour
    // carries over from the end of one row to the start of the next, and alpha is ignored.
    for (int y = 0; y < image.height(); y += 16) {
        for (int x = 0; x < image.width(); x += 16) {
            const Color4B c = image.getPixel(x, y);
            changes += c.r != last.r || c.g != last.g || c.b != last.b;
            last = c;
        }
    }
    return changes;
}

}  // namespace bb::test
