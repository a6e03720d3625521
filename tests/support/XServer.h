#pragma once

#include <string>

namespace bb::test {

// A private X server (Xvfb, 1280 x 1024) for the life of the object, optionally with a window
// manager (openbox) looking after it. Tests that need one skip when the programs are missing.
class XServer {
public:
    enum class Manager { None, Openbox };
    explicit XServer(Manager manager);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    static bool available(Manager manager);
    // Why a test cannot open SDL windows on such a server in this process (empty when it can):
    // the programs are missing, or video already runs on another driver (it stays loaded).
    static std::string whyNoSdlWindows();
    // Sends this process's SDL windows to the server.
    void useForSdl() const;
    bool isRunning() const { return !display_.empty(); }
    const std::string& display() const { return display_; }  // ":N"
    static constexpr int kWidth = 1280, kHeight = 1024;

private:
    std::string dir_;
    std::string display_;
    int serverPid_ = 0, managerPid_ = 0;
};

}  // namespace bb::test
