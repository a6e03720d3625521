#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bb {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::vector<std::string> headers;  // whole lines: "Name: value"
    std::string body;                  // sent when not empty (a GET carries it too)
    std::string tag;                   // the caller's label for logs; handed back in the response
};

struct HttpResponse {
    long responseCode = 0;  // HTTP status; 0 when no answer came
    std::string body;       // the bytes as received; empty when nothing (or nothing whole) was received
    std::string error;      // empty when the exchange completed, whatever its status
    std::string tag;

    bool completed() const { return error.empty(); }
};

// Asynchronous HTTP. The completion runs later on the main thread, in the task step of a
// frame, never inside send(); the frame loop never waits on the network.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;
    virtual void send(HttpRequest request, Completion done) = 0;
};

}  // namespace bb
