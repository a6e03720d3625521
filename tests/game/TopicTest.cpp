/*
 * Checks how news topics are fetched: a signed GET request is built, its JSON answer is parsed
 * into the list held by HttpUtils, and the home screen reads that list. The list, host bridge,
 * clock, settings and HTTP client are shared by the whole process, so the fixture empties the list
 * around each test and installs its own services. The early tests call the builder, signer and
 * parser directly, and one uses a fake client. The last group sends real requests through curl to
 * a local server. Answers are not assumed to be there at once, so those tests step until the log
 * or the list shows them.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>

#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "engine/services/SimulatedClock.h"
#include "game/scenes/SC_Home.h"
#include "game/services/HttpUtils.h"
#include "game/services/MBaaSUtils.h"
#include "services/curl/CurlHttpClient.h"
#include "support/FakeHttpClient.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "support/RecordingHostBridge.h"
#include "support/StepUntil.h"

namespace bb {
namespace {

using namespace std::chrono_literals;

// The application key travels in the request itself, while the client key is used only as the HMAC
// key. They differ, so mixing them up changes the signature.
const std::string kAppKey(64, 'a');
const std::string kClientKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
constexpr int64_t kNow = 1700000000;  // 2023-11-14 22:13:20 UTC
constexpr const char* kPath = "/2013-09-01/classes/TopicAndroid";

// Computed here with OpenSSL itself, not through the host bridge.
std::string referenceSignature(const std::string& text, const std::string& key) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length);
    // Base64 turns every 3 bytes into 4 characters, and EVP_EncodeBlock adds a terminating NUL
    // that its return value leaves out. The 32 bytes of SHA-256 need 44 characters plus the NUL,
    // well within this buffer.
    unsigned char base64[4 * EVP_MAX_MD_SIZE];
    const int n = EVP_EncodeBlock(base64, mac, static_cast<int>(length));
    return std::string(reinterpret_cast<char*>(base64), static_cast<size_t>(n));
}

// The arguments are pasted in without JSON escaping, so a quote or backslash would break the
// document. The parse cases use this to insert raw invalid bytes. The url ends in the id, so it
// can be predicted from it.
std::string topicJson(const std::string& id, const std::string& msg) {
    return R"({"objectId":")" + id + R"(","msg":")" + msg + R"(","url":"https://example.org/)" + id +
           R"(","version":"1"})";
}

// The items are joined as they are, so a case can pass an element that is not a proper topic. No
// items at all give a valid answer with an empty results array.
std::string answer(std::initializer_list<std::string> topics) {
    std::string items;
    for (const std::string& t : topics) items += (items.empty() ? "" : ",") + t;
    return R"({"results":[)" + items + "]}";
}

// Keeps the list's order, so comparing the result checks the order as well as the contents.
std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (const auto& t : HttpUtils::getInstance()->getTopicList()) out.push_back(t->getId());
    return out;
}

class Topics : public ::testing::Test {
protected:
    void SetUp() override {
        HttpUtils::getInstance()->setTopicList({});
        Services::setHost(host);
        // The timestamp is part of the signed text, so the clock has to be known for the signature
        // to be predictable.
        Services::setClock(std::make_shared<SimulatedClock>(kNow));
        useBackend("mbaas.example.com", "https");
    }
    void TearDown() override { HttpUtils::getInstance()->setTopicList({}); }

    // Replaces the whole settings object, so a test may call it again to switch backends halfway.
    // The host name may include a port.
    void useBackend(const std::string& hostName, const std::string& scheme) {
        auto settings = std::make_shared<Settings>();
        settings->backend = {hostName, scheme, kAppKey, kClientKey};
        Services::setSettings(settings);
    }
    // Leaves exactly one topic, "old". Finding only that id afterwards means an answer was
    // ignored; any other list means it was accepted.
    void seedList() { HttpUtils::getInstance()->parseTopic(answer({topicJson("old", "before")})); }

    std::shared_ptr<test::RecordingHostBridge> host = std::make_shared<test::RecordingHostBridge>();
};

TEST_F(Topics, TimestampIsUtcWithAFixedFraction) {
    // Covers the epoch, a leap day in a century year, and three hours after kNow, which carries
    // 22:13:20 over midnight to 01:13:20 on the next day.
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {951782400, "2000-02-29T00:00:00.000Z"},
        {kNow, "2023-11-14T22:13:20.000Z"},
        {kNow + 3 * 3600, "2023-11-15T01:13:20.000Z"},
    };
    for (const auto& c : cases) {
        Services::setClock(std::make_shared<SimulatedClock>(c.seconds));
        EXPECT_EQ(HttpUtils::getTimeStamp(), c.text) << c.seconds;
    }
}

TEST_F(Topics, RequestIsSignedOverTheSortedQueryAndCarriesTheHeadersInOrder) {
    const std::string stamp = "2023-11-14T22:13:20.000Z";
    const auto r = HttpUtils::buildRequest("TopicAndroid", "", stamp);

    // The names are in sorted order and the timestamp's colons stay unescaped. Any change to order
    // or escaping changes the signed text, and with it the signature.
    const std::string query =
        "SignatureMethod=HmacSHA256&SignatureVersion=2&X-NCMB-Application-Key=" + kAppKey +
        "&X-NCMB-Timestamp=" + stamp;
    EXPECT_EQ(r.queryText, query);
    EXPECT_EQ(r.stringToSign, std::string("GET\nmbaas.example.com\n") + kPath + "\n" + query);
    // The URL carries no query: the parameters are only signed, and the key and timestamp travel
    // as headers.
    EXPECT_EQ(r.request.url, std::string("https://mbaas.example.com") + kPath);
    EXPECT_EQ(r.request.method, HttpRequest::Method::Get);
    EXPECT_TRUE(r.request.body.empty());
    const std::string signature = referenceSignature(r.stringToSign, kClientKey);
    // Guards the reference value itself: 32 bytes make 11 groups of up to 3, and 11 times 4 is 44
    // characters.
    ASSERT_EQ(signature.size(), 44u);
    const std::vector<std::string> headers = {
        "X-NCMB-Application-Key: " + kAppKey,
        "X-NCMB-Timestamp: " + stamp,
        "X-NCMB-Signature: " + signature,
        "Content-Type: application/json",
    };
    EXPECT_EQ(r.request.headers, headers);
}

TEST_F(Topics, PlainHttpOnlyForALoopbackHost) {
    // A loopback host keeps the scheme it asks for, with or without a port. A remote host that
    // asks for http is raised to https.
    const struct {
        const char* host;
        const char* scheme;
        const char* url;
    } cases[] = {
        {"127.0.0.1:8080", "http", "http://127.0.0.1:8080"},
        {"localhost", "http", "http://localhost"},
        {"mbaas.example.com", "http", "https://mbaas.example.com"},
        {"127.0.0.1:8080", "https", "https://127.0.0.1:8080"},
    };
    for (const auto& c : cases) {
        useBackend(c.host, c.scheme);
        EXPECT_EQ(HttpUtils::buildRequest("TopicAndroid", "", "t").request.url, std::string(c.url) + kPath)
            << c.host << " " << c.scheme;
    }
}

TEST_F(Topics, SignatureIsEmptyWithoutTextOrKey) {
    EXPECT_EQ(MBaaSUtils::getSignature("GET", kClientKey), referenceSignature("GET", kClientKey));
    EXPECT_EQ(MBaaSUtils::getSignature("", kClientKey), "");
    EXPECT_EQ(MBaaSUtils::getSignature("GET", ""), "");
    // Only the first call reached the host bridge; the two with an empty argument were answered
    // before any signing.
    EXPECT_EQ(host->signRequests().size(), 1u);
}

TEST_F(Topics, ParseCases) {
    // A bad element is dropped alone, while an answer that is bad as a whole leaves the old list
    // in place. An empty results array is a valid answer and clears the list. The truncated case
    // keeps 20 characters, which ends inside the first member name. The 100000 nested brackets
    // could exhaust the stack of a recursive parser, whereas 200 brackets inside a text must not
    // count as depth.
    const struct {
        const char* name;
        std::string body;
        std::vector<std::string> ids;
    } cases[] = {
        {"two topics in answer order", answer({topicJson("b", "x"), topicJson("a", "y")}), {"b", "a"}},
        {"zero results empty the list", answer({}), {}},
        {"missing member skipped",
         answer({R"({"objectId":"m","msg":"x","url":""})", topicJson("ok", "x")}),
         {"ok"}},
        {"non-string member skipped",
         answer(
             {R"({"objectId":"n","msg":3,"url":"","version":"1"})", R"("just text")", topicJson("ok", "x")}),
         {"ok"}},
        {"garbage keeps the list", "<html>oops</html>", {"old"}},
        {"empty body keeps the list", "", {"old"}},
        {"truncated JSON keeps the list", answer({topicJson("z", "x")}).substr(0, 20), {"old"}},
        {"error object keeps the list", R"({"code":"E401001","error":"Authentication error"})", {"old"}},
        {"results not an array keeps the list", R"({"results":{}})", {"old"}},
        {"invalid UTF-8 keeps the list", answer({topicJson("u", "\xff\xfe\xc3(")}), {"old"}},
        {"deep nesting keeps the list",
         R"({"results":[)" + std::string(100000, '[') + std::string(100000, ']') + "]}",
         {"old"}},
        {"brackets inside texts are no nesting", answer({topicJson("br", std::string(200, '['))}), {"br"}},
    };
    for (const auto& c : cases) {
        // An accepted answer replaces the list, so each case needs "old" put back first.
        seedList();
        HttpUtils::getInstance()->parseTopic(c.body);
        EXPECT_EQ(ids(), c.ids) << c.name;
    }
    HttpUtils::getInstance()->parseTopic(
        answer({R"({"objectId":"i","msg":"a[改行]b","url":"u","version":"7"})"}));
    const DataTopic* t = HttpUtils::getInstance()->getTopicList().at(0).get();
    // The line-break token is stored as received; parsing does not turn it into a newline.
    EXPECT_EQ(t->getMsg(), "a[改行]b");
    EXPECT_EQ(t->getUrl(), "u");
    EXPECT_EQ(t->getVersion(), "7");
}

TEST_F(Topics, NoHostNoRequestAndKeysNeverLogged) {
    auto http = std::make_shared<test::FakeHttpClient>();
    Services::setHttp(http);
    test::LogCapture log;
    // Without a host name there is nowhere to send to, so getNewTopic() must stop before it
    // reaches the client.
    useBackend("", "https");
    HttpUtils::getInstance()->getNewTopic();
    EXPECT_TRUE(http->requests().empty());

    useBackend("mbaas.example.com", "https");
    HttpUtils::getInstance()->getNewTopic();
    ASSERT_EQ(http->requests().size(), 1u);
    http->respond(0, 200, answer({topicJson("t1", "hello")}));
    ASSERT_TRUE(test::stepUntil([] { return !HttpUtils::getInstance()->getTopicList().empty(); }, 2s));
    EXPECT_EQ(log.count("responseCode:200 TopicAndroid"), 1u);
    // The capture spans a complete request and answer, so both are covered by the search for
    // either key.
    EXPECT_EQ(log.joined().find(kAppKey), std::string::npos);
    EXPECT_EQ(log.joined().find(kClientKey), std::string::npos);
}

// The whole way: signed request over the network to a local server, answer into the home list.
class TopicsOverTheNetwork : public Topics {
protected:
    void SetUp() override {
        // The base setup must run first, because it installs the remote https backend that is
        // replaced below.
        Topics::SetUp();
        ASSERT_TRUE(server.isListening());
        useBackend("127.0.0.1:" + std::to_string(server.port()), "http");
        CurlHttpClient::Options o;
        o.connectTimeout = 2000ms;
        // Shorter than the 5 seconds fetch() waits, so a stalled request still ends and logs its
        // code before the wait gives up.
        o.totalTimeout = 3000ms;
        Services::setHttp(std::make_shared<CurlHttpClient>(o));
    }
    // One fetch; true when its answer came back (whatever it held).
    bool fetch(test::LogCapture& log) {
        // One log may serve several fetches, so only a line added after this count means that the
        // current one has finished.
        const size_t before = log.count("responseCode:");
        HttpUtils::getInstance()->getNewTopic();
        return test::stepUntil([&] { return log.count("responseCode:") > before; }, 5s);
    }

    test::LocalHttpServer server;
};

TEST_F(TopicsOverTheNetwork, FetchedTopicsReachTheHomeListWithAValidSignature) {
    server.route(kPath, {200, answer({topicJson("t1", "one"), topicJson("t2", "two")})});
    test::LogCapture log;
    ASSERT_TRUE(fetch(log));

    const auto seen = server.received();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, kPath);
    const std::string stamp = "2023-11-14T22:13:20.000Z";
    // The signed host line includes the port, because the local server's port is part of the
    // backend name.
    const std::string signed_ =
        "GET\n127.0.0.1:" + std::to_string(server.port()) + "\n" + kPath +
        "\nSignatureMethod=HmacSHA256&SignatureVersion=2&X-NCMB-Application-Key=" + kAppKey +
        "&X-NCMB-Timestamp=" + stamp;
    const auto has = [&](const std::string& line) {
        return std::find(seen[0].headers.begin(), seen[0].headers.end(), line) != seen[0].headers.end();
    };
    EXPECT_TRUE(has("X-NCMB-Signature: " + referenceSignature(signed_, kClientKey)));
    EXPECT_TRUE(has("X-NCMB-Timestamp: " + stamp));
    EXPECT_TRUE(has("X-NCMB-Application-Key: " + kAppKey));

    const std::vector<HomeTopic> home = HttpUtils::homeTopics();
    ASSERT_EQ(home.size(), 2u);
    EXPECT_EQ(home[0].id, "t1");
    EXPECT_EQ(home[0].msg, "one");
    EXPECT_EQ(home[1].url, "https://example.org/t2");
}

TEST_F(TopicsOverTheNetwork, FailuresLeaveTheListUnchanged) {
    // The 500 case carries a valid empty results array, which would clear the list if parsed, so
    // the status has to be checked before the body is used.
    const struct {
        const char* name;
        test::ScriptedResponse response;
    } cases[] = {
        {"server error with a results body", {500, answer({})}},
        {"refused signature", {401, R"({"code":"E401002","error":"Authentication error"})"}},
        {"garbage", {200, "\x01\x02 not json"}},
        {"cut short",
         [] {
             test::ScriptedResponse r{200, answer({topicJson("cut", "x")})};
             r.closeAfter = 10;
             return r;
         }()},
    };
    test::LogCapture log;
    for (const auto& c : cases) {
        seedList();
        server.route(kPath, c.response);
        ASSERT_TRUE(fetch(log)) << c.name;
        EXPECT_EQ(ids(), std::vector<std::string>{"old"}) << c.name;
    }
    seedList();
    // This comes last because nothing restarts the server. The refused connection must still log a
    // code, or fetch() would time out.
    server.stop();
    ASSERT_TRUE(fetch(log)) << "refused";
    EXPECT_EQ(ids(), std::vector<std::string>{"old"});
}

// An https backend whose certificate nobody vouches for gets no request at all, so neither key
// ever reaches it.
TEST_F(TopicsOverTheNetwork, AnUntrustedCertificateGetsNoRequest) {
    test::LocalHttpServer impostor(test::LocalHttpServer::Transport::SelfSignedTls);
    ASSERT_TRUE(impostor.isListening());
    // Were the certificate accepted, "fake" would replace "old" in the list.
    impostor.route(kPath, {200, answer({topicJson("fake", "x")})});
    useBackend("127.0.0.1:" + std::to_string(impostor.port()), "https");
    seedList();
    test::LogCapture log;
    ASSERT_TRUE(fetch(log));
    EXPECT_TRUE(impostor.received().empty());
    EXPECT_EQ(ids(), std::vector<std::string>{"old"});
    // Code 0 means that no HTTP status was received, as the exchange ended before any response.
    EXPECT_EQ(log.count("responseCode:0 TopicAndroid"), 1u);
}

}  // namespace
}  // namespace bb
