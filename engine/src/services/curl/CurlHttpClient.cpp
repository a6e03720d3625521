#include "services/curl/CurlHttpClient.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/services/Settings.h"
#include "services/curl/CurlLibrary.h"

namespace bb {
namespace {

// Only the worker calls into libcurl, and only once it has loaded it.
const CurlLibrary& curl() { return *CurlLibrary::get(); }

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Scheme, host and port of an address; a part that is absent or unreadable stays empty.
struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

Origin originOf(const std::string& url) {
    Origin o;
    CURLU* u = curl().url();
    if (!u) return o;
    if (curl().url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        const std::pair<CURLUPart, std::string*> parts[] = {
            {CURLUPART_SCHEME, &o.scheme}, {CURLUPART_HOST, &o.host}, {CURLUPART_PORT, &o.port}};
        for (const auto& [part, field] : parts) {
            char* text = nullptr;
            if (curl().url_get(u, part, &text, part == CURLUPART_PORT ? CURLU_DEFAULT_PORT : 0) == CURLUE_OK)
                *field = lower(text);
            curl().free(text);
        }
    }
    curl().url_cleanup(u);
    return o;
}

// Why a redirect from one origin to another may not be followed; empty when it may. https never
// drops to http, and plain http only ever reaches this machine.
std::string redirectRefusal(const Origin& from, const Origin& to) {
    if (to.scheme != "http" && to.scheme != "https")
        return formatString("redirect to a \"%s\" address refused", to.scheme.c_str());
    if (to.host.empty()) return "redirect to an address without a host refused";
    if (from.scheme == "https" && to.scheme == "http") return "redirect from https to http refused";
    if (to.scheme == "http" && !Settings::isLoopbackHost(to.host))
        return "plain http redirect away from this machine refused";
    return {};
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct Transfer {
    uint64_t id = 0;
    HttpRequest request;
    CurlHttpClient::Options options;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool overflow = false;
    long redirects = 0;
    std::string refused;  // why a redirect was not followed
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {  // one never started was made on the main thread, and nothing was loaded for it
        if (easy) curl().easy_cleanup(easy);
        if (headers) curl().slist_free_all(headers);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->body.size() + n > t->options.maxBodyBytes) {
            t->overflow = true;
            return 0;  // anything short of n makes curl abort the transfer
        }
        t->body.append(data, n);
        return n;
    }

    bool configure() {
        easy = curl().easy_init();
        if (!easy) return false;
        for (const std::string& line : request.headers) headers = curl().slist_append(headers, line.c_str());
        const long connectMs = static_cast<long>(options.connectTimeout.count());
        const long totalMs = static_cast<long>(options.totalTimeout.count());
        bool ok = true;
        auto set = [&](CURLoption option, auto value) {
            ok = ok && curl().easy_setopt(easy, option, value) == CURLE_OK;
        };
        set(CURLOPT_URL, request.url.c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed by hand (followRedirect): curl would carry every header line,
        // the backend's key and signature among them, to whatever host the answer names.
        set(CURLOPT_FOLLOWLOCATION, 0L);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        set(CURLOPT_CONNECTTIMEOUT_MS, connectMs);
        set(CURLOPT_TIMEOUT_MS, totalMs);
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_USERAGENT, "BearBrawl/" BB_VERSION);
        set(CURLOPT_HTTPHEADER, headers);
        set(CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        set(CURLOPT_WRITEDATA, this);
        set(CURLOPT_ERRORBUFFER, errorText);
        set(CURLOPT_PRIVATE, this);
        if (request.method == HttpRequest::Method::Post || !request.body.empty()) {
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            set(CURLOPT_POSTFIELDS, request.body.c_str());
        }
        if (request.method == HttpRequest::Method::Get && !request.body.empty())
            set(CURLOPT_CUSTOMREQUEST, "GET");
        return ok;
    }

    // After a whole answer: true when it was a redirect that may be followed, and the handle now
    // points at its target. Header lines go only to the origin they were written for.
    bool followRedirect() {
        long status = 0;
        char* target = nullptr;
        curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (!isRedirect(status) || curl().easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target) != CURLE_OK ||
            !target)
            return false;
        if (redirects >= options.maxRedirects) {
            refused = formatString("more than %ld redirects", options.maxRedirects);
            return false;
        }
        const std::string next = target;  // owned by the handle until its next transfer
        const Origin from = originOf(request.url), to = originOf(next);
        refused = redirectRefusal(from, to);
        if (!refused.empty()) return false;
        ++redirects;
        request.url = next;
        body.clear();
        curl().easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        if (!(from == to)) {
            curl().easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
            curl().slist_free_all(std::exchange(headers, nullptr));
        }
        if (status == 303 ||
            (status != 307 && status != 308 && request.method == HttpRequest::Method::Post)) {
            request.method = HttpRequest::Method::Get;  // as browsers do: the form is not posted again
            request.body.clear();
            curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
            curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        return true;
    }

    HttpResponse finish(CURLcode result) {
        HttpResponse r;
        r.tag = std::move(request.tag);
        if (easy) curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.responseCode);
        if (!refused.empty()) {
            r.error = refused;
            return r;
        }
        if (result == CURLE_OK) {
            r.body = std::move(body);
            return r;
        }
        if (overflow || result == CURLE_FILESIZE_EXCEEDED) {
            r.error = formatString("response body larger than %zu bytes", options.maxBodyBytes);
        } else {
            r.error = errorText[0] ? errorText : curl().easy_strerror(result);
        }
        return r;
    }
};

}  // namespace

// Owns the multi handle and everything the worker thread touches. The main thread only
// hands transfers in and takes finished responses out, both under the mutex. The worker loads
// libcurl when the first transfer comes in: nothing is loaded for a run that never asks.
struct CurlHttpClient::Worker {
    CURLM* multi = nullptr;  // set by the worker under the mutex once libcurl is loaded
    std::thread thread;
    std::mutex mutex;
    std::condition_variable arrived;  // a transfer or the end, while there is no multi handle
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<std::pair<uint64_t, HttpResponse>> finished;
    bool stopping = false;
    std::map<CURL*, std::unique_ptr<Transfer>> active;  // worker thread only

    // Started in the body, once every member exists: the thread waits on them at once.
    Worker() {
        thread = std::thread([this] { run(); });
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            wake();
        }
        thread.join();
        if (!multi) return;
        for (auto& [easy, transfer] : active) curl().multi_remove_handle(multi, easy);
        active.clear();
        curl().multi_cleanup(multi);
    }

    void submit(std::unique_ptr<Transfer> t) {
        std::lock_guard<std::mutex> lock(mutex);
        incoming.push_back(std::move(t));
        wake();
    }

    size_t finishedCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return finished.size();
    }

    std::vector<std::pair<uint64_t, HttpResponse>> takeFinished() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(finished, {});
    }

private:
    static HttpResponse failure(Transfer& t, const char* error) {
        HttpResponse r;
        r.tag = t.request.tag;
        r.error = error;
        return r;
    }

    void publish(uint64_t id, HttpResponse response) {
        std::lock_guard<std::mutex> lock(mutex);
        finished.emplace_back(id, std::move(response));
    }

    // With the mutex held.
    void wake() {
        if (multi) {
            curl().multi_wakeup(multi);
        } else {
            arrived.notify_one();
        }
    }

    // Before the multi handle exists: the transfers handed in, or none once the client ends.
    std::vector<std::unique_ptr<Transfer>> awaitTransfers() {
        std::unique_lock<std::mutex> lock(mutex);
        arrived.wait(lock, [this] { return stopping || !incoming.empty(); });
        if (stopping) return {};
        return std::exchange(incoming, {});
    }

    void run() {
        std::vector<std::unique_ptr<Transfer>> first = awaitTransfers();
        if (first.empty()) return;
        const CurlLibrary* library = CurlLibrary::get();
        CURLM* made = library ? library->multi_init() : nullptr;
        if (!made) {
            if (library) logError("http: could not create the transfer engine; requests will fail");
            for (; !first.empty(); first = awaitTransfers())
                for (auto& t : first) publish(t->id, failure(*t, "HTTP client unavailable"));
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            multi = made;
        }
        for (auto& t : first) start(std::move(t));
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) return;
                fresh.swap(incoming);
            }
            for (auto& t : fresh) start(std::move(t));
            int running = 0;
            curl().multi_perform(multi, &running);
            collect();
            curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    void start(std::unique_ptr<Transfer> t) {
        if (!t->configure()) {
            publish(t->id, failure(*t, "could not set up the request"));
            return;
        }
        if (curl().multi_add_handle(multi, t->easy) != CURLM_OK) {
            publish(t->id, failure(*t, "could not start the request"));
            return;
        }
        CURL* easy = t->easy;
        active.emplace(easy, std::move(t));
    }

    void collect() {
        int left = 0;
        while (CURLMsg* msg = curl().multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            const auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            const CURLcode result = msg->data.result;
            curl().multi_remove_handle(multi, msg->easy_handle);
            if (result == CURLE_OK && it->second->followRedirect() &&
                curl().multi_add_handle(multi, msg->easy_handle) == CURLM_OK)
                continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            active.erase(it);
            publish(t->id, t->finish(result));
        }
    }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options)
    : options_(options), pump_([this](float) { return deliverFinished(); }) {
    worker_ = std::make_unique<Worker>();
}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::send(HttpRequest request, Completion done) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->request = std::move(request);
    t->options = options_;
    completions_.emplace(t->id, std::move(done));
    worker_->submit(std::move(t));
    pump_.start();
}

size_t CurlHttpClient::finishedAwaitingDelivery() const { return worker_->finishedCount(); }

bool CurlHttpClient::deliverFinished() {
    const std::weak_ptr<bool> alive = alive_;
    for (auto& [id, response] : worker_->takeFinished()) {
        const auto it = completions_.find(id);
        if (it == completions_.end()) continue;
        const Completion done = std::move(it->second);
        completions_.erase(it);
        if (!response.completed())
            logWarn("http %s failed: %s", response.tag.c_str(), response.error.c_str());
        if (done) done(response);
        if (alive.expired()) return false;  // the completion destroyed this client
    }
    return !completions_.empty();
}

}  // namespace bb
