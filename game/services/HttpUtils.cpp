#include "game/services/HttpUtils.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/services/Clock.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "game/services/MBaaSUtils.h"

namespace bb {
namespace {

std::string joinQuery(const std::vector<HttpUtils::Param>& params) {
    std::string query;
    for (const auto& [name, value] : params) {
        if (!query.empty()) query += '&';
        query += name + "=" + value;
    }
    return query;
}

// Plain http only for a test server on this machine; the keys never travel in clear otherwise.
std::string schemeFor(const Settings::Backend& backend) {
    return backend.scheme == "http" && Settings::isLoopbackHost(backend.host) ? "http" : "https";
}

// A topic answer nests three levels (answer, results, topic); far deeper text is built to exhaust
// the parser, which recurses once per level.
constexpr size_t kMaxNesting = 32;

size_t nestingDepth(const std::string& json) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : json) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// A topic only when all four members are strings; anything else is skipped.
RefPtr<DataTopic> topicFrom(const rapidjson::Value& item) {
    if (!item.IsObject()) return nullptr;
    const char* members[] = {"msg", "url", "version", "objectId"};
    for (const char* name : members) {
        const auto it = item.FindMember(name);
        if (it == item.MemberEnd() || !it->value.IsString()) return nullptr;
    }
    auto text = [&item](const char* name) {
        const rapidjson::Value& v = item[name];
        return std::string(v.GetString(), v.GetStringLength());
    };
    auto topic = DataTopic::create();
    topic->setMsg(text("msg"));
    topic->setUrl(text("url"));
    topic->setVersion(text("version"));
    topic->setId(text("objectId"));
    return topic;
}

}  // namespace

HttpUtils* HttpUtils::getInstance() {
    static HttpUtils instance;
    return &instance;
}

std::string HttpUtils::getTimeStamp() {
    const std::time_t now = static_cast<std::time_t>(Services::clock().now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &utc);
    return text;
}

HttpUtils::SignedRequest HttpUtils::buildRequest(const std::string& className, const std::string& body,
                                                 const std::string& timestamp) {
    const Settings::Backend& backend = Services::settings().backend;
    const std::string path = formatString("/%s/classes/%s", kApiVersion, className.c_str());
    std::vector<Param> params = {
        {"X-NCMB-Application-Key", backend.applicationKey},
        {"SignatureMethod", "HmacSHA256"},
        {"SignatureVersion", "2"},
        {"X-NCMB-Timestamp", timestamp},
    };
    std::sort(params.begin(), params.end(), sort_less);

    SignedRequest out;
    out.queryText = joinQuery(params);
    out.stringToSign = "GET\n" + backend.host + "\n" + path + "\n" + out.queryText;
    const std::string signature = MBaaSUtils::getSignature(out.stringToSign, backend.clientKey);

    HttpRequest& request = out.request;
    request.method = HttpRequest::Method::Get;
    request.url = schemeFor(backend) + "://" + backend.host + path;
    request.headers = {
        "X-NCMB-Application-Key: " + backend.applicationKey,
        "X-NCMB-Timestamp: " + timestamp,
        "X-NCMB-Signature: " + signature,
        "Content-Type: application/json",
    };
    request.body = body;
    request.tag = className;
    return out;
}

void HttpUtils::send(const std::string& className, const std::string& body,
                     std::function<void(const HttpResponse&)> done) {
    if (Services::settings().backend.host.empty()) {
        logInfo("news: no backend host set, %s not requested", className.c_str());
        return;
    }
    SignedRequest signedRequest = buildRequest(className, body, getTimeStamp());
    // The URL carries neither key; the query text and the headers do, so they stay out of the log.
    logDebug("news: GET %s", signedRequest.request.url.c_str());
    Services::http().send(std::move(signedRequest.request), [done = std::move(done)](const HttpResponse& r) {
        logInfo("responseCode:%ld %s", r.responseCode, r.tag.c_str());
        done(r);
    });
}

void HttpUtils::httpGet(const std::string& className, const std::string& body, Callback callback) {
    send(className, body, [callback = std::move(callback)](const HttpResponse& r) {
        if (callback) callback(r.body);
    });
}

// An error status can carry a JSON body of its own; only a success may replace the list.
void HttpUtils::getNewTopic() {
    topic_ = nullptr;
    send(kTopicClass, "", [this](const HttpResponse& r) {
        // A transfer cut short (reset, timeout, too large) can still carry a 200 status.
        if (!r.completed() || r.responseCode < 200 || r.responseCode >= 300) {
            logWarn("news: topics not received (status %ld%s%s), list kept", r.responseCode,
                    r.error.empty() ? "" : ", ", r.error.c_str());
            return;
        }
        parseTopic(r.body);
    });
}

void HttpUtils::parseTopic(const std::string& body) {
    if (nestingDepth(body) > kMaxNesting) {
        logWarn("news: answer nests deeper than %zu levels, list kept", kMaxNesting);
        return;
    }
    rapidjson::Document doc;
    // Text that is not UTF-8 is no JSON answer; it would reach the labels otherwise. Iterative, so no
    // nesting the depth check lets through can run the parser off the end of the stack.
    doc.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(body.c_str(),
                                                                                      body.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        logWarn("news: answer is not JSON (%zu bytes), list kept", body.size());
        return;
    }
    if (!doc.HasMember("results") || !doc["results"].IsArray()) {
        logWarn("news: answer has no results array, list kept");
        return;
    }
    topicList_.clear();
    size_t skipped = 0;
    for (const rapidjson::Value& item : doc["results"].GetArray()) {
        if (RefPtr<DataTopic> topic = topicFrom(item)) {
            topicList_.push_back(std::move(topic));
        } else {
            ++skipped;
        }
    }
    if (skipped > 0) logWarn("news: %zu malformed topics skipped", skipped);
    logInfo("news: %zu topics", topicList_.size());
}

std::vector<HomeTopic> HttpUtils::homeTopics() {
    std::vector<HomeTopic> out;
    for (const RefPtr<DataTopic>& topic : getInstance()->getTopicList()) {
        out.push_back({topic->getId(), topic->getMsg(), topic->getUrl()});
    }
    return out;
}

}  // namespace bb
