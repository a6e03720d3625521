#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/services/HttpClient.h"
#include "game/services/DataTopic.h"

namespace bb {

// A news topic as the home screen lists it (the news without the backend's bookkeeping).
struct HomeTopic {
    std::string id;
    std::string msg;  // "[改行]" stands for a line break
    std::string url;  // a go button only when longer than 4 characters
};

// The news service: signed GET requests to the backend's data store and the topic list they fill.
// One per process; the list is read and replaced on the main thread only.
class HttpUtils {
public:
    static constexpr const char* kApiVersion = "2013-09-01";
    static constexpr const char* kTopicClass = "TopicAndroid";

    using Param = std::pair<std::string, std::string>;
    using Callback = std::function<void(const std::string& body)>;

    // A request ready to send, with the texts it was signed from (for logs and checks).
    struct SignedRequest {
        HttpRequest request;
        std::string queryText;
        std::string stringToSign;
    };

    static HttpUtils* getInstance();

    // Asks for the topics; a good answer replaces the list, anything else leaves it alone.
    void getNewTopic();
    // Signs and sends a GET for the class; the callback gets the body (empty when nothing came).
    // Without a backend host nothing is sent and the callback is not called.
    void httpGet(const std::string& className, const std::string& body, Callback callback);
    // Replaces the list from the backend's JSON; text that is not a topic answer changes nothing.
    void parseTopic(const std::string& body);

    // Now in UTC, "2013-09-01T12:34:56.000Z".
    static std::string getTimeStamp();
    static bool sort_less(const Param& a, const Param& b) { return a.first < b.first; }
    // The request for the class under the current settings and the given timestamp.
    static SignedRequest buildRequest(const std::string& className, const std::string& body,
                                      const std::string& timestamp);

    DataTopic* getTopic() const { return topic_.get(); }
    const std::vector<RefPtr<DataTopic>>& getTopicList() const { return topicList_; }
    void setTopicList(std::vector<RefPtr<DataTopic>> list) { topicList_ = std::move(list); }
    // The list as the home scene shows it.
    static std::vector<HomeTopic> homeTopics();

private:
    void send(const std::string& className, const std::string& body,
              std::function<void(const HttpResponse&)> done);

    RefPtr<DataTopic> topic_;
    std::vector<RefPtr<DataTopic>> topicList_;
};

}  // namespace bb
