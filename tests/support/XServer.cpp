/*
 * Runs a private Xvfb display, with openbox on it if asked, for tests that need real windows.
 * Construction starts the server, reads the display number it chose, then starts the manager
 * against that display. Progress is passed through small files in a temporary directory, which the
 * destructor removes after signalling both processes.
 */
#include "XServer.h"

#include <SDL.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Files.h"

namespace bb::test {
namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    // For "/usr/bin:/bin" the ranges are 0 to 8 and 9 to 13; start then becomes 14, past the size,
    // and the loop ends.
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Waits (bounded) until the file exists and holds something.
bool waitForFile(const std::string& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        // On an error file_size returns the largest value, which is above 0, so the error code has
        // to be checked as well.
        if (fs::file_size(file, ec) > 0 && !ec) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The command in the background through the shell; its pid.
int startInBackground(const std::string& dir, const std::string& command) {
    // The inner shell writes the pid of the job it has just put in the background, and the outer
    // call returns without waiting for that job.
    const std::string line = "cd '" + dir + "' && (" + command + " >/dev/null 2>&1 & echo $! > pid)";
    if (std::system(line.c_str()) != 0 || !waitForFile(dir + "/pid")) return 0;
    const int pid = std::atoi(readFile(dir + "/pid").c_str());
    // Both starts share this file name, so a leftover would hand the server's pid to the manager.
    fs::remove(dir + "/pid");
    return pid;
}

}  // namespace

bool XServer::available(Manager manager) {
    return onPath("Xvfb") && (manager == Manager::None || onPath("openbox"));
}

std::string XServer::whyNoSdlWindows() {
    if (!available(Manager::None)) return "needs Xvfb";
    if (SDL_WasInit(SDL_INIT_VIDEO) && std::string(SDL_GetCurrentVideoDriver()) != "x11")
        return "needs a process of its own, as ctest runs it";
    return {};
}

// Has to run before SDL's video is initialised, since the driver is chosen at that point.
void XServer::useForSdl() const {
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}

XServer::XServer(Manager manager) {
    if (!available(manager)) return;
    char pattern[] = "/tmp/bb-xserver-XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    // Xvfb picks a free display and writes its number; openbox runs --startup once it manages.
    serverPid_ = startInBackground(dir_, "Xvfb -displayfd 3 -screen 0 " + std::to_string(kWidth) + "x" +
                                             std::to_string(kHeight) + "x24 -nolisten tcp 3>display");
    // The shell creates the display file empty before Xvfb writes to it, so the wait is for
    // content and not mere existence.
    if (!serverPid_ || !waitForFile(dir_ + "/display")) return;
    const std::string display = ":" + std::to_string(std::atoi(readFile(dir_ + "/display").c_str()));
    if (manager == Manager::Openbox) {
        managerPid_ =
            startInBackground(dir_, "DISPLAY=" + display + " openbox --startup 'touch " + dir_ + "/ready'");
        if (!managerPid_) return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // touch leaves an empty file, so existence is the test here; waitForFile would run to its
        // limit.
        while (!fs::exists(dir_ + "/ready") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!fs::exists(dir_ + "/ready")) return;
    }
    // Set only once every step has succeeded; an early return leaves display_ unassigned.
    display_ = display;
}

XServer::~XServer() {
    for (int pid : {managerPid_, serverPid_}) {
        // kill with pid 0 would signal the test's own process group, so a process that never
        // started is skipped.
        if (pid <= 0) continue;
        kill(pid, SIGTERM);
    }
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

}  // namespace bb::test
