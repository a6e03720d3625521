/*
 * Runs the curl HTTP client against small servers on this machine. A request leaves through
 * send(), a worker thread does the transfer, and the finished response waits until a director
 * frame hands it to the completion on the main thread, so a test has to step frames to see an
 * answer. Exchange follows one request along that path. The tests cover what is delivered,
 * failures and limits, redirects, and clients destroyed with requests still open; the last one
 * covers the service when no client is installed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "engine/services/Services.h"
#include "services/curl/CurlHttpClient.h"
#include "support/LocalHttpServer.h"
#include "support/StepUntil.h"

using namespace bb;
using namespace std::chrono_literals;
using test::LocalHttpServer;
using test::ScriptedResponse;

namespace {

CurlHttpClient::Options testOptions() {
    CurlHttpClient::Options o;
    o.connectTimeout = 2000ms;
    o.totalTimeout = 5000ms;
    // Small enough for the 5000-byte answers of the failure test to go over it, while the other
    // bodies here stay below.
    o.maxBodyBytes = 1000;
    return o;
}

// Sends one request and runs frames until its completion has arrived.
struct Exchange {
    // Empty until the completion has run, which tells "no answer yet" from an answer with an empty
    // body.
    std::optional<HttpResponse> response;
    std::thread::id deliveredOn;

    // The completion writes through this, so an Exchange must stay in place until its answer has
    // arrived or the client is gone.
    void send(HttpClient& client, HttpRequest request) {
        client.send(std::move(request), [this](const HttpResponse& r) {
            response = r;
            deliveredOn = std::this_thread::get_id();
        });
    }
    bool await() {
        return test::stepUntil([&] { return response.has_value(); });
    }
};

HttpRequest get(const std::string& url, std::string tag = "t") {
    HttpRequest r;
    r.url = url;
    r.tag = std::move(tag);
    return r;
}

}  // namespace

TEST(CurlHttpClient, DeliversStatusAndBodyOnTheMainThreadInALaterFrame) {
    struct Case {
        int status;
        std::string body;
    };
    const Case cases[] = {{200, "{\"results\":[]}"}, {404, "gone"}, {500, "broken"}, {200, ""}};
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    CurlHttpClient client(testOptions());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.route("/answer", {c.status, c.body});
        Exchange x;
        x.send(client, get(server.url("/answer"), "topics"));
        // No frame has run since send(), so an answer that is already in must still be waiting
        // here.
        EXPECT_FALSE(x.response) << "completion ran inside send()";
        ASSERT_TRUE(x.await());
        EXPECT_EQ(x.deliveredOn, std::this_thread::get_id());
        // A 404 or 500 counts as completed too: it means that a whole answer arrived, not that the
        // server was content.
        EXPECT_TRUE(x.response->completed()) << x.response->error;
        EXPECT_EQ(x.response->responseCode, c.status);
        EXPECT_EQ(x.response->body, c.body);
        EXPECT_EQ(x.response->tag, "topics");
    }
}

TEST(CurlHttpClient, SendsMethodHeaderLinesAndBody) {
    LocalHttpServer server;
    server.route("/classes/TopicAndroid", {200, "ok"});
    CurlHttpClient client(testOptions());

    HttpRequest getWithHeaders = get(server.url("/classes/TopicAndroid"));
    getWithHeaders.headers = {"X-NCMB-Timestamp: 2024-01-02T03:04:05.000Z", "Content-Type: application/json"};
    HttpRequest post = get(server.url("/classes/TopicAndroid"));
    post.method = HttpRequest::Method::Post;
    post.body = "{\"a\":1}";
    // Each answer is awaited before the next request goes out, so the server's list has the GET
    // first and the POST second.
    for (HttpRequest* r : {&getWithHeaders, &post}) {
        Exchange x;
        x.send(client, *r);
        ASSERT_TRUE(x.await());
    }

    const auto seen = server.received();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/classes/TopicAndroid");
    EXPECT_EQ(seen[0].body, "");
    for (const char* line : {"X-NCMB-Timestamp: 2024-01-02T03:04:05.000Z", "Content-Type: application/json"})
        EXPECT_NE(std::find(seen[0].headers.begin(), seen[0].headers.end(), line), seen[0].headers.end())
            << line;
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].body, "{\"a\":1}");
}

TEST(CurlHttpClient, HandsBackBodyBytesUntouchedEvenWhenNotUtf8) {
    // The length is given because there are zero bytes inside and at the end: 4 + 4 + 3 = 11
    // bytes.
    const std::string bytes("\xff\xfe\x00\x80 ok \xc3\x28\x00", 11);
    LocalHttpServer server;
    server.route("/bin", {200, bytes});
    CurlHttpClient client(testOptions());
    Exchange x;
    x.send(client, get(server.url("/bin")));
    ASSERT_TRUE(x.await());
    EXPECT_EQ(x.response->body, bytes);
}

TEST(CurlHttpClient, FailuresReportAnErrorAndNoBody) {
    LocalHttpServer server;
    // Its certificate is signed by itself, so no authority the client knows stands behind it and
    // the transfer has to fail before any body is read.
    LocalHttpServer tlsServer(LocalHttpServer::Transport::SelfSignedTls);
    ASSERT_TRUE(tlsServer.isListening());
    const std::string big(5000, 'x');
    ScriptedResponse slow{200, "late"};
    slow.delay = 2000ms;
    ScriptedResponse trickle{200, std::string(100, 't')};
    // 100 bytes in portions of 10 every 150 ms take about 1.5 s. Data keeps coming, so a limit on
    // silence alone would not end this; the 400 ms limit on the whole transfer must.
    trickle.trickleBytes = 10;
    trickle.trickleInterval = 150ms;
    ScriptedResponse unannouncedBig{200, big};
    // With no length announced, the client can find the body too large only by counting bytes as
    // they arrive.
    unannouncedBig.announceLength = false;
    ScriptedResponse cut{200, std::string(400, 'c')};
    // The connection ends after 100 of 400 bytes. The part already received must not be handed out
    // as a body.
    cut.closeAfter = 100;
    ScriptedResponse toFile{302, ""};
    toFile.headers = {"Location: file:///etc/passwd"};
    server.route("/slow", slow);
    server.route("/trickle", trickle);
    server.route("/big", {200, big});
    server.route("/big-unannounced", unannouncedBig);
    server.route("/cut", cut);
    server.route("/to-file", toFile);
    tlsServer.route("/secure", {200, "should never be read"});

    int refusedPort = 0;
    {
        // This server lives just long enough to be given a free port. Once it is destroyed nobody
        // listens there, so connecting is refused.
        LocalHttpServer gone;
        refusedPort = gone.port();
    }
    struct Case {
        const char* what;
        std::string url;
        const char* errorHas;     // tells this failure from an unrelated one
        bool shortClock = false;  // only the timeout cases run against a short total timeout, so
                                  // the others never time out on a loaded machine instead
    };
    const Case cases[] = {
        {"answer slower than the total timeout", server.url("/slow"), "timed out", true},
        {"body trickling past the total timeout", server.url("/trickle"), "timed out", true},
        {"announced body over the cap", server.url("/big"), "larger than 1000 bytes"},
        {"streamed body over the cap", server.url("/big-unannounced"), "larger than 1000 bytes"},
        {"connection closed mid-body", server.url("/cut"), "closed"},
        {"redirect to another scheme", server.url("/to-file"), "file"},
        {"connection refused", "http://127.0.0.1:" + std::to_string(refusedPort) + "/", "connect"},
        {"certificate nobody vouches for", tlsServer.url("/secure"), "certificate"},
        {"scheme other than http(s)", "file:///etc/hostname", "file"},
    };
    CurlHttpClient client(testOptions());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One client serves all cases, so each starts from fresh options; otherwise the 400 ms
        // limit of the first two would carry over to the rest.
        CurlHttpClient::Options options = testOptions();
        if (c.shortClock) options.totalTimeout = 400ms;
        client.setOptions(options);
        Exchange x;
        x.send(client, get(c.url));
        ASSERT_TRUE(x.await());
        EXPECT_FALSE(x.response->completed());
        EXPECT_FALSE(x.response->error.empty());
        EXPECT_EQ(x.response->body, "");
        EXPECT_NE(x.response->error.find(c.errorHas), std::string::npos) << x.response->error;
    }
}

TEST(CurlHttpClient, FollowsARedirectThatKeepsTheScheme) {
    LocalHttpServer server;
    ScriptedResponse moved{302, ""};
    moved.headers = {"Location: /final"};
    server.route("/old", moved);
    server.route("/final", {200, "arrived"});
    CurlHttpClient client(testOptions());
    Exchange x;
    x.send(client, get(server.url("/old")));
    ASSERT_TRUE(x.await());
    EXPECT_EQ(x.response->responseCode, 200);
    EXPECT_EQ(x.response->body, "arrived");
}

TEST(CurlHttpClient, HeaderLinesNeverFollowARedirectToAnotherOriginAndPlainHttpStaysHere) {
    LocalHttpServer home, elsewhere;
    ASSERT_TRUE(home.isListening() && elsewhere.isListening());
    const auto movedTo = [](const std::string& location) {
        ScriptedResponse r{302, ""};
        r.headers = {"Location: " + location};
        return r;
    };
    home.route("/same", movedTo("/final"));
    // Still this machine but another port, hence another origin: the redirect may be followed, but
    // without the caller's header lines.
    home.route("/away", movedTo("http://localhost:" + std::to_string(elsewhere.port()) + "/final"));
    home.route("/out", movedTo("http://192.0.2.1/final"));  // a documentation address: never reached
    home.route("/final", {200, "home"});
    elsewhere.route("/final", {200, "elsewhere"});
    struct Case {
        const char* path;
        const LocalHttpServer* lands;  // nullptr: refused
        bool keyArrives;
    };
    // A redirect within one origin keeps the key, one to another local server drops it, and one to
    // an outside address over plain http is not followed at all.
    const Case cases[] = {{"/same", &home, true}, {"/away", &elsewhere, false}, {"/out", nullptr, false}};
    const std::string key = "X-Application-Key: s3cret";
    CurlHttpClient client(testOptions());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest r = get(home.url(c.path));
        r.headers = {key};
        Exchange x;
        x.send(client, r);
        ASSERT_TRUE(x.await());
        if (!c.lands) {
            EXPECT_NE(x.response->error.find("away from this machine"), std::string::npos)
                << x.response->error;
            continue;
        }
        ASSERT_TRUE(x.response->completed()) << x.response->error;
        EXPECT_EQ(x.response->body, c.lands == &home ? "home" : "elsewhere");
        // The last request is the one made after the redirect: for /same the home server has seen
        // /same and then /final.
        const auto last = c.lands->received().back();
        EXPECT_EQ(last.path, "/final");
        EXPECT_EQ(std::count(last.headers.begin(), last.headers.end(), key), c.keyArrives ? 1 : 0);
    }
}

TEST(CurlHttpClient, FramesKeepRunningWhileTheServerHoldsTheAnswer) {
    LocalHttpServer server;
    ScriptedResponse held{200, "released"};
    held.hold = true;
    server.route("/held", held);
    CurlHttpClient client(testOptions());
    Exchange x;
    x.send(client, get(server.url("/held")));
    // Frames start only once the server has the request, so they really run while an answer is
    // outstanding.
    ASSERT_TRUE(server.waitForRequests(1));
    // If a frame waited for the transfer, this loop would get stuck, because the answer is
    // released only after it.
    for (int i = 0; i < 30; ++i) Director::getInstance()->step(1.0f / 60);
    EXPECT_FALSE(x.response);
    server.releaseHeld();
    ASSERT_TRUE(x.await());
    EXPECT_EQ(x.response->body, "released");
}

TEST(CurlHttpClient, DestroyingTheClientCancelsAndDropsItsCompletions) {
    LocalHttpServer server;
    ScriptedResponse held{200, "too late"};
    held.hold = true;
    server.route("/held", held);
    server.route("/quick", {200, "quick"});
    bool called = false;
    {
        CurlHttpClient client(testOptions());
        client.send(get(server.url("/held")), [&](const HttpResponse&) { called = true; });
        client.send(get(server.url("/quick")), [&](const HttpResponse&) { called = true; });
        // Both requests must have reached the server, so that one is surely still open when the
        // client is destroyed.
        ASSERT_TRUE(server.waitForRequests(2));
        // The quick answer is finished on the worker and waits for a frame that never comes.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // This loop sleeps and steps no frames, because a frame would deliver the quick answer and
        // set called.
        while (client.finishedAwaitingDelivery() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(client.finishedAwaitingDelivery(), 1u);
    }  // must return although the held answer never came
    server.releaseHeld();
    // Gives a delivery left over from the destroyed client ten frames in which to show itself.
    // Neither the finished nor the held request may run its completion any more.
    for (int i = 0; i < 10; ++i) Director::getInstance()->step(1.0f / 60);
    EXPECT_FALSE(called);
}

TEST(CurlHttpClient, ACompletionMaySendTheNextRequestOrDestroyTheClient) {
    LocalHttpServer server;
    server.route("/one", {200, "1"});
    server.route("/two", {200, "2"});
    // Two owners hold the client, this pointer and Services. The inner completion drops both, so
    // the client is destroyed while its own delivery is still on the call stack.
    auto client = std::make_shared<CurlHttpClient>(testOptions());
    Services::setHttp(client);
    std::string seen;
    client->send(get(server.url("/one")), [&](const HttpResponse& first) {
        seen += first.body;
        Services::http().send(get(server.url("/two")), [&](const HttpResponse& second) {
            seen += second.body;
            client.reset();
            Services::setHttp(nullptr);  // the last owner goes inside its own completion
        });
    });
    EXPECT_TRUE(test::stepUntil([&] { return !client; }));
    EXPECT_EQ(seen, "12");
    // One more frame after the client is gone: nothing it had arranged may still run and touch it.
    Director::getInstance()->step(1.0f / 60);
}

TEST(Services, HttpWithoutAnInstalledClientFailsInTheNextFrame) {
    std::optional<HttpResponse> response;
    Services::http().send(get("https://example.invalid/", "news"),
                          [&](const HttpResponse& r) { response = r; });
    // The failure keeps to the same rule as a real answer: never inside send(), but in a later
    // frame and with the request's tag, so callers need only one path.
    EXPECT_FALSE(response);
    Director::getInstance()->step(1.0f / 60);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->completed());
    EXPECT_EQ(response->tag, "news");
}
