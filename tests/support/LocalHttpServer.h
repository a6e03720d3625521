#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bb::test {

// How the server answers one path.
struct ScriptedResponse {
    ScriptedResponse(int status = 200, std::string body = {}) : status(status), body(std::move(body)) {}
    int status = 200;
    std::string body;
    std::vector<std::string> headers;              // extra header lines ("Location: /x")
    std::chrono::milliseconds delay{0};            // wait before the status line
    bool hold = false;                             // wait for releaseHeld() before answering
    size_t trickleBytes = 0;                       // > 0: send the body in pieces this size ...
    std::chrono::milliseconds trickleInterval{0};  // ... with this pause between them
    std::optional<size_t> closeAfter;              // hang up after this many body bytes
    bool announceLength = true;                    // false: no Content-Length, the body ends at close
};

// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, one thread per
// connection, one request per connection. Unknown paths answer 404. With SelfSignedTls it
// speaks https with a certificate nobody trusts.
class LocalHttpServer {
public:
    enum class Transport { Plain, SelfSignedTls };

    struct Received {
        std::string method, path, body;
        std::vector<std::string> headers;  // as sent, "Name: value"
    };

    explicit LocalHttpServer(Transport transport = Transport::Plain);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool isListening() const { return listenFd_ >= 0; }
    int port() const { return port_; }
    std::string url(const std::string& path) const;  // http:// or https:// as served

    void route(const std::string& path, ScriptedResponse response);
    void releaseHeld();
    std::vector<Received> received() const;
    // Waits (bounded) until n requests have been read completely.
    bool waitForRequests(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    // Stops accepting, wakes every waiting answer and joins all threads.
    void stop();

private:
    class Connection;
    void acceptLoop();
    void serve(int fd);
    bool readRequest(Connection& c, Received& out);
    void answer(Connection& c, const ScriptedResponse& r);
    // Sleeps up to d; false when the server is stopping.
    bool pause(std::chrono::milliseconds d);

    struct TlsContext;
    std::unique_ptr<TlsContext> tls_;
    int listenFd_ = -1;
    int port_ = 0;
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    bool released_ = false;
    std::map<std::string, ScriptedResponse> routes_;
    std::vector<Received> received_;
    std::vector<std::thread> connections_;
    std::vector<int> openFds_;
};

}  // namespace bb::test
