#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace bb::test {

// The stand-in news backend (tools/backend/fake_backend.py) as a child process on a free port of
// 127.0.0.1. It checks every request's keys, timestamp and signature itself, so a test against it
// checks the game's signing with an implementation of its own. Commands go to its standard input,
// each answered with one line; it stops with this object.
class FakeBackend {
public:
    struct Options {
        std::string applicationKey;
        std::string clientKey;
        std::string topicsFile;
        int64_t now = 0;  // the server's clock, seconds since 1970
        double slowDelay = 2.0;
        size_t trickleBytes = 8;
        double trickleInterval = 0.05;
    };

    // False when no python3 was found when the build was configured.
    static bool available();

    explicit FakeBackend(const Options& options);
    ~FakeBackend();
    FakeBackend(const FakeBackend&) = delete;
    FakeBackend& operator=(const FakeBackend&) = delete;

    bool isRunning() const { return port_ > 0; }
    int port() const { return port_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

    // One command line; the server's answer, or "" when none came in time.
    std::string command(const std::string& line, std::chrono::milliseconds limit = std::chrono::seconds(5));
    bool setMode(const std::string& mode) { return command("mode " + mode).rfind("ok", 0) == 0; }
    // Requests answered after passing the checks, and requests refused (401, 404).
    int served() { return counter("served"); }
    int rejected() { return counter("rejected"); }
    // Ends the process (nothing listens afterwards).
    void stop();

private:
    std::string readLine(std::chrono::milliseconds limit);
    int counter(const std::string& name);

    pid_t pid_ = -1;
    int toServer_ = -1;
    int fromServer_ = -1;
    int port_ = 0;
    std::string pending_;
};

}  // namespace bb::test
