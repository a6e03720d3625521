#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "engine/services/HttpClient.h"

namespace bb {

// HTTP through the browser's own request machinery (emscripten's fetch). The browser verifies TLS
// and follows redirects itself; cross-origin servers must allow the request (CORS). The rules are the
// desktop client's: a timeout for the whole exchange, a body size cap (a larger answer is a failure),
// a non-2xx status is a completed exchange with its code, and the completion runs in a frame's task
// step, never inside send(). A body on a GET is not sent (browsers refuse one).
class FetchHttpClient : public HttpClient {
public:
    struct Options {
        std::chrono::milliseconds totalTimeout{30000};
        size_t maxBodyBytes = 4 * 1024 * 1024;
    };

    FetchHttpClient() = default;
    explicit FetchHttpClient(Options options) : options_(options) {}
    ~FetchHttpClient() override;

    void send(HttpRequest request, Completion done) override;

private:
    Options options_;
    // Completions still to come check this, so a destroyed client drops them.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace bb
