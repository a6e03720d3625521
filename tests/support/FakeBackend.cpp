/*
 * Starts the Python server as a child process and talks to it through two pipes, one line out and
 * one line back. The constructor spawns it and waits for a banner that names its port; port_ stays
 * 0 when a step fails, which is what isRunning() looks at. Commands and counters share readLine(),
 * which keeps bytes beyond a newline in pending_ for the next call. stop() closes the command
 * pipe, reaps the child and resets the handles, so it can be called again.
 */
#include "FakeBackend.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace bb::test {
namespace {

constexpr const char* kPython = BB_PYTHON3;
const std::string kScript = std::string(BB_TEST_SOURCE_DIR) + "/../tools/backend/fake_backend.py";

std::string decimal(double value) {
    char text[32];
    // Three decimals, so 0.05 is passed as "0.050".
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

bool FakeBackend::available() { return kPython[0] != '\0'; }

FakeBackend::FakeBackend(const Options& options) {
    if (!available()) return;
    std::signal(SIGPIPE, SIG_IGN);  // a server that died must fail the test, not end it
    int in[2], out[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. If the child held the write end
    // of its own input, it would never see that input end.
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    std::vector<std::string> args = {kPython,
                                     kScript,
                                     "--port",
                                     "0",
                                     "--now",
                                     std::to_string(options.now),
                                     "--delay",
                                     decimal(options.slowDelay),
                                     "--trickle-bytes",
                                     std::to_string(options.trickleBytes),
                                     "--trickle-interval",
                                     decimal(options.trickleInterval),
                                     "--exit-on-eof"};
    if (!options.topicsFile.empty()) {
        args.push_back("--topics");
        args.push_back(options.topicsFile);
    }
    // The keys travel in the environment, as the game takes them, never on a command line.
    std::vector<std::string> env = {"BEARBRAWL_APPLICATION_KEY=" + options.applicationKey,
                                    "BEARBRAWL_CLIENT_KEY=" + options.clientKey};
    // Entries for the two keys from the parent's environment are left out, so the child sees only
    // those from options.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("BEARBRAWL_APPLICATION_KEY=", 0) != 0 && entry.rfind("BEARBRAWL_CLIENT_KEY=", 0) != 0)
            env.push_back(entry);
    }
    // These pointers lead into args and env, which must not change until the spawn is done.
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const int rc = posix_spawn(&pid_, kPython, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies of these ends. Keeping out[1] open here would stop read() from
    // reporting the end when the child exits.
    close(in[0]);
    close(out[1]);
    toServer_ = in[1];
    fromServer_ = out[0];
    if (rc != 0) {
        // Keeps stop() from waiting for a child that never started; the pipe ends left open are
        // closed there.
        pid_ = -1;
        return;
    }
    const std::string banner = readLine(std::chrono::seconds(20));
    const size_t colon = banner.rfind(':');
    if (banner.rfind("fake backend listening on 127.0.0.1:", 0) == 0 && colon != std::string::npos)
        port_ = std::atoi(banner.c_str() + colon + 1);
}

FakeBackend::~FakeBackend() { stop(); }

void FakeBackend::stop() {
    if (toServer_ >= 0) close(toServer_);  // it stops when its input ends
    toServer_ = -1;
    if (pid_ > 0) {
        bool ended = false;
        // Gives the child about 3 s (300 waits of 10 ms) to end by itself. After a kill, the
        // blocking waitpid still reaps it, so no zombie stays behind.
        for (int i = 0; i < 300 && !ended; ++i) {
            ended = waitpid(pid_, nullptr, WNOHANG) == pid_;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_ = -1;
    if (fromServer_ >= 0) close(fromServer_);
    fromServer_ = -1;
    port_ = 0;
}

std::string FakeBackend::command(const std::string& line, std::chrono::milliseconds limit) {
    if (toServer_ < 0) return {};
    const std::string text = line + "\n";
    if (write(toServer_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return {};
    return readLine(limit);
}

std::string FakeBackend::readLine(std::chrono::milliseconds limit) {
    // The deadline is fixed once, so a line that arrives in pieces cannot stretch the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // A line already buffered is returned before the time or the pipe is looked at.
        if (const size_t end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || fromServer_ < 0) return {};
        pollfd p{fromServer_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
        char buf[512];
        const ssize_t n = read(fromServer_, buf, sizeof buf);
        if (n <= 0) return {};
        pending_.append(buf, static_cast<size_t>(n));
    }
}

int FakeBackend::counter(const std::string& name) {
    const std::string status = command("status");
    const std::string key = "\"" + name + "\": ";
    const size_t at = status.find(key);
    // A status holding "served": 3 gives 3 for that name; a missing name or no answer gives -1.
    return at == std::string::npos ? -1 : std::atoi(status.c_str() + at + key.size());
}

}  // namespace bb::test
