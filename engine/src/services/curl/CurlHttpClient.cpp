#include "services/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"

namespace bb {
namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The request's own scheme, lower-cased; redirects are held to it so https never drops to http.
std::string schemeOf(const std::string& url) {
    const size_t colon = url.find("://");
    std::string scheme = url.substr(0, colon == std::string::npos ? 0 : colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "https" ? "https" : "http";
}

struct Transfer {
    uint64_t id = 0;
    HttpRequest request;
    CurlHttpClient::Options options;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool overflow = false;
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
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
        easy = curl_easy_init();
        if (!easy) return false;
        for (const std::string& line : request.headers) headers = curl_slist_append(headers, line.c_str());
        const long connectMs = static_cast<long>(options.connectTimeout.count());
        const long totalMs = static_cast<long>(options.totalTimeout.count());
        const std::string redirectScheme = schemeOf(request.url);
        bool ok = true;
        auto set = [&](CURLoption option, auto value) {
            ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
        };
        set(CURLOPT_URL, request.url.c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, redirectScheme.c_str());
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, options.maxRedirects);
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

    HttpResponse finish(CURLcode result) {
        HttpResponse r;
        r.tag = std::move(request.tag);
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.responseCode);
        if (result == CURLE_OK) {
            r.body = std::move(body);
            return r;
        }
        if (overflow || result == CURLE_FILESIZE_EXCEEDED) {
            r.error = formatString("response body larger than %zu bytes", options.maxBodyBytes);
        } else {
            r.error = errorText[0] ? errorText : curl_easy_strerror(result);
        }
        return r;
    }
};

}  // namespace

// Owns the multi handle and everything the worker thread touches. The main thread only
// hands transfers in and takes finished responses out, both under the mutex.
struct CurlHttpClient::Worker {
    CURLM* multi = nullptr;
    std::thread thread;
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<std::pair<uint64_t, HttpResponse>> finished;
    bool stopping = false;
    std::map<CURL*, std::unique_ptr<Transfer>> active;  // worker thread only

    Worker() : multi(curl_multi_init()) {
        if (multi) thread = std::thread([this] { run(); });
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    ~Worker() {
        if (!multi) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        for (auto& [easy, transfer] : active) curl_multi_remove_handle(multi, easy);
        active.clear();
        curl_multi_cleanup(multi);
    }

    void submit(std::unique_ptr<Transfer> t) {
        if (!multi) {
            publish(t->id, failure(*t, "HTTP client unavailable"));
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            incoming.push_back(std::move(t));
        }
        curl_multi_wakeup(multi);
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

    void run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) return;
                fresh.swap(incoming);
            }
            for (auto& t : fresh) start(std::move(t));
            int running = 0;
            curl_multi_perform(multi, &running);
            collect();
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    void start(std::unique_ptr<Transfer> t) {
        if (!t->configure()) {
            publish(t->id, failure(*t, "could not set up the request"));
            return;
        }
        if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            publish(t->id, failure(*t, "could not start the request"));
            return;
        }
        CURL* easy = t->easy;
        active.emplace(easy, std::move(t));
    }

    void collect() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            const auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            const CURLcode result = msg->data.result;
            std::unique_ptr<Transfer> t = std::move(it->second);
            active.erase(it);
            curl_multi_remove_handle(multi, t->easy);
            publish(t->id, t->finish(result));
        }
    }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options)
    : options_(options), pump_([this](float) { return deliverFinished(); }) {
    initialiseCurlOnce();
    worker_ = std::make_unique<Worker>();
    if (!worker_->multi) logError("http: could not create the transfer engine; requests will fail");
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
