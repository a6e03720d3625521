#pragma once

#include <string>
#include <vector>

#include "engine/services/HttpClient.h"

namespace bb::test {

// Records requests; the test answers them. Like the real client, an answer reaches its
// completion on the main thread in the next frame, never inside respond().
class FakeHttpClient : public HttpClient {
public:
    struct Pending {
        HttpRequest request;
        Completion done;
        bool answered = false;
    };

    void send(HttpRequest request, Completion done) override;

    const std::vector<Pending>& requests() const { return requests_; }
    size_t unanswered() const;
    // Answers request i (in order of sending); the response's tag is the request's.
    void respond(size_t i, long code, std::string body);
    void fail(size_t i, std::string error);

private:
    void deliver(size_t i, HttpResponse r);
    std::vector<Pending> requests_;
};

}  // namespace bb::test
