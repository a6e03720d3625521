/*
 * Runs each HTTP exchange through the browser's fetch and queues its completion on the main
 * thread. send() packs what the exchange needs into a heap Transfer and passes it along as
 * userData; progressed() watches the size as data comes in, and finished() takes the Transfer
 * back, builds the response and frees both. A weak pointer to the client's alive_ ties the two
 * lifetimes together without keeping the client alive.
 */
#include "services/web/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace bb {
namespace {

// Lives from send() until the browser reports the end of the exchange.
struct Transfer {
    HttpRequest request;
    FetchHttpClient::Completion done;
    size_t maxBodyBytes = 0;
    std::weak_ptr<bool> client;
    std::vector<std::string> headerText;  // name, value, name, value ...
    std::vector<const char*> headerArray;
    bool overflow = false;  // stopped for passing the cap
    bool closing = false;   // emscripten_fetch_close is running: it reports the end itself

    // Turns "Accept: text/html" into the pair "Accept", "text/html". A line without a colon is
    // skipped, and "X-Empty:" gives an empty value.
    void splitHeaders() {
        for (const std::string& line : request.headers) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            const size_t valueStart = line.find_first_not_of(' ', colon + 1);
            headerText.push_back(line.substr(0, colon));
            headerText.push_back(valueStart == std::string::npos ? std::string() : line.substr(valueStart));
        }
        // Pointers are taken only after the last push_back: a growing headerText moves its
        // strings, which would leave earlier c_str() pointers dangling. The null marks the end of
        // the list for fetch.
        for (const std::string& text : headerText) headerArray.push_back(text.c_str());
        headerArray.push_back(nullptr);
    }
};

HttpResponse responseOf(const emscripten_fetch_t* fetch, const Transfer& t) {
    HttpResponse r;
    r.tag = t.request.tag;
    r.responseCode = fetch->status;
    // Tested before the status, so an exchange stopped by progressed() is reported as too large
    // and not as unanswered.
    if (t.overflow || static_cast<size_t>(fetch->numBytes) > t.maxBodyBytes) {
        r.error = formatString("response body larger than %zu bytes", t.maxBodyBytes);
        return r;
    }
    if (fetch->status == 0) {
        // The browser tells the page nothing more (a refused connection, a timeout, a CORS refusal).
        r.error = "no answer (network error, timeout or refused by the browser)";
        return r;
    }
    if (fetch->data && fetch->numBytes > 0) r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    return r;
}

void finished(emscripten_fetch_t* fetch) {
    // Ownership returns here from send()'s release(), so the Transfer is freed on each path out.
    std::unique_ptr<Transfer> t(static_cast<Transfer*>(fetch->userData));
    HttpResponse response = responseOf(fetch, *t);
    if (!t->closing) emscripten_fetch_close(fetch);
    // The client is checked now and again inside the queued task, because it may be destroyed
    // between the two.
    if (t->client.expired() || !t->done) return;
    Director::getInstance()->performInMainThread(
        [done = std::move(t->done), client = t->client, response = std::move(response)] {
            if (!client.expired()) done(response);
        });
}

// Stops an answer that announces or grows past the cap without reading the rest.
void progressed(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (t->closing) return;
    // totalBytes is 0 when the server announces no length; the second test then catches the body
    // as it grows. With the default cap of 4194304, an announced 5000000 stops at the first
    // report.
    if (fetch->totalBytes <= t->maxBodyBytes && fetch->dataOffset + fetch->numBytes <= t->maxBodyBytes)
        return;
    t->overflow = true;
    // Set before the close, which runs finished() and deletes t; t must not be touched afterwards.
    t->closing = true;
    emscripten_fetch_close(fetch);  // aborts the request and reports it through finished()
}

}  // namespace

FetchHttpClient::~FetchHttpClient() { *alive_ = false; }

void FetchHttpClient::send(HttpRequest request, Completion done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    t->maxBodyBytes = options_.maxBodyBytes;
    t->client = alive_;
    t->splitHeaders();

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    const bool post = t->request.method == HttpRequest::Method::Post;
    std::strcpy(attr.requestMethod, post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options_.totalTimeout.count());
    // Headers and body are passed as pointers into the Transfer, which therefore has to outlive
    // the request.
    attr.requestHeaders = t->headerArray.data();
    if (post && !t->request.body.empty()) {
        attr.requestData = t->request.body.data();
        attr.requestDataSize = t->request.body.size();
    }
    attr.onsuccess = finished;
    attr.onerror = finished;
    attr.onprogress = progressed;
    // A local copy, since the Transfer belongs to finished() from the release on.
    const std::string url = t->request.url;
    attr.userData = t.release();
    emscripten_fetch(&attr, url.c_str());
}

}  // namespace bb
