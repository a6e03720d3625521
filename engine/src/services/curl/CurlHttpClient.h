#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/services/HttpClient.h"
#include "services/FramePump.h"

namespace bb {

// libcurl on one worker thread. Only http and https are spoken, TLS peers and host names
// are always verified. A redirect never drops from https to http, plain http redirects stay on
// this machine (loopback), and header lines are sent only to the origin (scheme, host, port) of
// the request they came with, never to one a redirect names. A body above the cap
// aborts the transfer and reports a failure. Destroying the client cancels what is in
// flight, joins the worker and drops every completion not yet delivered.
class CurlHttpClient : public HttpClient {
public:
    struct Options {
        std::chrono::milliseconds connectTimeout{10000};
        std::chrono::milliseconds totalTimeout{30000};
        size_t maxBodyBytes = 4 * 1024 * 1024;
        long maxRedirects = 5;
    };

    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    ~CurlHttpClient() override;

    void send(HttpRequest request, Completion done) override;

    // Responses the worker has finished that the next frame will deliver.
    size_t finishedAwaitingDelivery() const;

    // Applies to requests sent afterwards.
    void setOptions(const Options& options) { options_ = options; }
    const Options& getOptions() const { return options_; }

private:
    struct Worker;
    bool deliverFinished();

    Options options_;
    std::unique_ptr<Worker> worker_;
    FramePump pump_;
    std::unordered_map<uint64_t, Completion> completions_;  // main thread only
    uint64_t nextId_ = 1;
    // Lets a delivery notice that the completion it just ran destroyed this client.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace bb
