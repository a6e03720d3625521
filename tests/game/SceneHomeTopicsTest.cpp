/*
 * Checks home's news badge and topic dialog, first with topics handed in through setTopicSource,
 * then with topics fetched over HTTP from a local backend. Home counts unread topics while it is
 * built, so a test that changes topics or read marks enters home again before it reads the badge.
 * The dialog's nodes are searched for in the tree each time, because they exist only between the
 * tap on the mail button and the close. In the network tests fetch() starts a request and steps
 * frames until a log line shows its outcome. HttpUtils is shared by all tests, so its topic list
 * is emptied before and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "SceneHomeFixture.h"
#include "engine/scene/Label.h"
#include "engine/ui/ListView.h"
#include "game/services/HttpUtils.h"
#include "services/curl/CurlHttpClient.h"
#include "support/FakeBackend.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace bb {
namespace {

using namespace std::chrono_literals;
using test::HomeScene;
using test::tap;

// A fixed place to tap, not looked up from the dialog: if the layout moves the close button, this
// has to follow.
constexpr Vec2 kCloseButton{320, 268};

// Walks depth first and adds a match before the matches below it, so front() is the first one in
// tree order. The start node itself is left out. The pointers are borrowed and last only as long
// as the tree keeps the nodes.
template <class T>
std::vector<T*> descendants(const Node* node) {
    std::vector<T*> out;
    for (const auto& child : node->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
        for (T* below : descendants<T>(child.get())) out.push_back(below);
    }
    return out;
}

class HomeTopics : public HomeScene {
protected:
    // Null doubles as "the dialog is closed", which is how the tests check for closing.
    static ListView* topicList() {
        const auto lists = descendants<ListView>(home()->getSpBase());
        return lists.empty() ? nullptr : lists.front();
    }
    // Looks only at the mail button's direct children; null means that home shows no badge.
    static Sprite* badge() {
        return dynamic_cast<Sprite*>(home()->getBtnTopic()->getChildByTag(SC_Home::kTagBadge));
    }
};

// The first label in tree order speaks for the item; an item without a label gives an empty text.
std::string itemText(const Node* item) {
    const auto labels = descendants<Label>(item);
    return labels.empty() ? "" : labels.front()->getString();
}

TEST_F(HomeTopics, TheBadgeCountsUnreadTopicsAndOpeningTheListMarksThemAllRead) {
    SC_Home::setTopicSource([] {
        return std::vector<HomeTopic>{{"t1", "はじめての[改行]お知らせ", "https://example.org/1"},
                                      {"t2", "二つめ", "http"},
                                      {"t3", "三つめ", "https://example.org/3"}};
    });
    // Read before home is built, so of the three topics only t1 and t3 are left to count.
    gm().saveTopic("t2");
    enterHome();
    ASSERT_NE(badge(), nullptr);
    EXPECT_TRUE(showsPicture(badge(), "mail_new.png"));
    EXPECT_EQ(badge()->getPosition(), Vec2(110, 110));
    const auto count = descendants<Label>(badge());
    ASSERT_EQ(count.size(), 1u);
    EXPECT_EQ(count[0]->getString(), "2");
    EXPECT_EQ(count[0]->getPosition(), Vec2(30, 30));
    EXPECT_FLOAT_EQ(count[0]->getFontSize(), 30);

    tap(kMailButton);
    ListView* list = topicList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getContentSize(), Size(600, 500));
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(itemText(list->getItem(0)), "三つめ") << "the last topic comes first";
    EXPECT_EQ(itemText(list->getItem(1)), "二つめ");
    EXPECT_EQ(itemText(list->getItem(2)), "はじめての\nお知らせ");
    EXPECT_EQ(descendants<Button>(list->getItem(0)).size(), 1u);
    EXPECT_EQ(descendants<Button>(list->getItem(1)).size(), 0u) << "a 4-character address is no page";
    EXPECT_EQ(descendants<Button>(list->getItem(2)).size(), 1u);
    // Opening the list was enough to mark them: no item has been tapped yet.
    for (const char* id : {"t1", "t2", "t3"}) EXPECT_TRUE(gm().isShowedTopic(id)) << id;
    EXPECT_EQ(badge(), nullptr);

    // Only the dialog takes touches: the go button opens its page, the menu button behind does nothing.
    Button* go = descendants<Button>(list->getItem(0)).front();
    // A button's position is relative to its parent, while tap() wants a point on the screen.
    tap(go->getParent()->convertToWorldSpace(go->getPosition()));
    // Comparing the whole list also shows that the tap opened one page and no other.
    EXPECT_EQ(host->openedUrls(), std::vector<std::string>{"https://example.org/3"});
    tap(kMenuButton);
    EXPECT_TRUE(opened.empty());

    tap(kCloseButton);
    EXPECT_EQ(topicList(), nullptr);

    // Escape closes the list too, and only the list.
    tap(kMailButton);
    ASSERT_NE(topicList(), nullptr);
    test::dispatcher()->dispatchKey("Escape", true);
    test::dispatcher()->dispatchKey("Escape", false);
    step(kFrame);
    EXPECT_EQ(topicList(), nullptr);
    EXPECT_NE(home(), nullptr);

    enterHome();
    EXPECT_EQ(badge(), nullptr) << "nothing unread on the next visit";
}

TEST_F(HomeTopics, WithoutTopicsThereIsNoBadgeAndTheListSaysNothingWasReceived) {
    // A missing source and a source with nothing to tell must look the same to the player.
    const SC_Home::TopicSource kSources[] = {nullptr, [] { return std::vector<HomeTopic>{}; }};
    for (const auto& source : kSources) {
        SC_Home::setTopicSource(source);
        enterHome();
        EXPECT_EQ(badge(), nullptr);
        tap(kMailButton);
        ListView* list = topicList();
        ASSERT_NE(list, nullptr);
        // The apology is itself a list item, so an empty topic list still gives one entry.
        ASSERT_EQ(list->getItems().size(), 1u);
        EXPECT_EQ(itemText(list->getItem(0)), "お知らせを受信\nできませんでしたクマ・・・");
        EXPECT_TRUE(descendants<Button>(list->getItem(0)).empty());
        tap(kCloseButton);
        EXPECT_EQ(topicList(), nullptr);
    }
}

// Short, long and very long topics, with and without a page: each stays inside the panel's frame
// and its text keeps clear of its go button.
TEST_F(HomeTopics, EveryTopicStaysInsideThePanelAndClearOfItsGoButton) {
    SC_Home::setTopicSource([] {
        return std::vector<HomeTopic>{
            {"t1", "短い", "https://example.org/1"},
            {"t2", "とても長いお知らせがここに入りますクマ。新しいステージと新しいマが登場したクマ！",
             "https://example.org/2"},
            {"t3", "ページのない長いお知らせもちゃんと枠の中におさまって読めるクマ。[改行]二行目もあるクマ",
             ""},
            {"t4", "一[改行]二[改行]三[改行]四[改行]五[改行]六", "https://example.org/4"}};
    });
    enterHome();
    tap(kMailButton);
    ASSERT_TRUE(topicList());
    // The panel's frame is recognised by its size alone among the list's siblings; the assert
    // below stops the test if none matches. Its box is in the parent's coordinates and the parts
    // are measured in world ones, so the two compare only while that parent is neither moved nor
    // scaled.
    Rect frame;
    for (const auto& child : topicList()->getParent()->getChildren())
        if (child->getContentSize() == Size(600, 640)) frame = child->getBoundingBox();
    ASSERT_EQ(frame.size, Size(600, 640));
    // Converts two opposite corners, so that every offset and scale between the node and the
    // screen is included. This holds for nodes that are not rotated.
    const auto world = [](const Node* n) {
        const Size s = n->getContentSize();
        const Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        return Rect(a, Size(b.x - a.x, b.y - a.y));
    };
    for (const auto& item : topicList()->getItems()) {
        SCOPED_TRACE(itemText(item.get()));
        std::vector<const Node*> parts;
        for (const auto& child : item->getChildren()) parts.push_back(child.get());
        for (const Node* part : parts) {
            const Rect box = world(part);
            EXPECT_GE(box.getMinX(), frame.getMinX() + 16);
            EXPECT_LE(box.getMaxX(), frame.getMaxX() - 16);
        }
        const auto labels = descendants<Label>(item.get());
        const auto buttons = descendants<Button>(item.get());
        ASSERT_EQ(labels.size(), 1u);
        // Six short lines, as in t4, make a label tall rather than wide, so its height is held
        // against its own item.
        EXPECT_LE(labels[0]->getContentSize().height, item->getContentSize().height);
        for (const Button* go : buttons) EXPECT_FALSE(world(labels[0]).intersectsRect(world(go)));
    }
}

TEST_F(HomeTopics, APageThatIsNoWebAddressIsNotOpened) {
    // At 19 characters the address is long enough to get a button, unlike the bare "http" above.
    // The refusal must therefore come at the tap, not when the list is built.
    SC_Home::setTopicSource([] { return std::vector<HomeTopic>{{"t1", "x", "javascript:alert(1)"}}; });
    enterHome();
    tap(kMailButton);
    const std::vector<Button*> go = descendants<Button>(topicList()->getItem(0));
    ASSERT_EQ(go.size(), 1u) << "long enough for a button";
    tap(go[0]->getParent()->convertToWorldSpace(go[0]->getPosition()));
    EXPECT_TRUE(host->openedUrls().empty());
}

// The whole way over the network: the game signs, the stand-in backend checks the signature with
// its own implementation and answers from its topics file, the answer reaches home.
class HomeTopicsFromBackend : public HomeTopics {
protected:
    struct Topic {
        std::string id, msg;
    };
    // What one fetch looked like from the frame loop.
    struct Fetch {
        // Stays false when the deadline in fetch() passes without a logged outcome. A failed
        // request counts as answered too.
        bool answered = false;
        // The frame in which the outcome arrives is not counted.
        int framesWhileOutstanding = 0;
        bool listKeptWhileOutstanding = true;
    };

    static inline const std::string kAppKey = std::string(32, 'a') + std::string(32, '1');
    static inline const std::string kClientKey =
        "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

    // The order matters: the topics file is written before the backend that serves it starts, and
    // useKeys() needs the running backend's host. A skip leaves before any of this, yet TearDown
    // still runs.
    void SetUp() override {
        HomeTopics::SetUp();
        if (!test::FakeBackend::available()) GTEST_SKIP() << "no python3 for the stand-in backend";
        HttpUtils::getInstance()->setTopicList({});
        SC_Home::setTopicSource(HttpUtils::homeTopics);
        writeTopics({{"t1", "一つめ"}, {"t2", "二つめ[改行]です"}});
        test::FakeBackend::Options o;
        o.applicationKey = kAppKey;
        o.clientKey = kClientKey;
        o.topicsFile = topicsFile;
        // The backend judges timestamps against this fixed time, so moving the game's clock alone
        // puts the two out of step.
        o.now = kNow;
        o.trickleInterval = 0.15;  // a topic answer takes well over a second
        backend = std::make_unique<test::FakeBackend>(o);
        ASSERT_TRUE(backend->isRunning());
        useKeys(kAppKey, kClientKey);
        // Kept under its own type as well, so that a test can change the time limits between
        // requests.
        http = std::make_shared<CurlHttpClient>(timeouts(3s));
        Services::setHttp(http);
    }
    void TearDown() override {
        HttpUtils::getInstance()->setTopicList({});
        // Null after a skipped SetUp, which reset() accepts.
        backend.reset();
        HomeTopics::TearDown();
    }

    static CurlHttpClient::Options timeouts(std::chrono::milliseconds total) {
        CurlHttpClient::Options o;
        o.connectTimeout = 2s;
        o.totalTimeout = total;
        return o;
    }
    // Replaces the whole backend setting, host included. Tests call it again between fetches to
    // sign with other keys.
    void useKeys(const std::string& applicationKey, const std::string& clientKey) {
        settings->backend = {backend->host(), "http", applicationKey, clientKey};
    }
    // Puts the JSON together without escaping, so ids and messages must hold no quotes or
    // backslashes. The backend picks up the new file without a restart. No topics at all gives
    // {"results":[]}.
    void writeTopics(const std::vector<Topic>& topics) {
        std::string items;
        for (const Topic& t : topics) {
            // The comma goes in front, and only once there is an item before it.
            items += (items.empty() ? "" : ",") + std::string(R"({"objectId":")") + t.id + R"(","msg":")" +
                     t.msg + R"(","url":"https://example.org/)" + t.id + R"(","version":"1"})";
        }
        test::writeFile(topicsFile, R"({"results":[)" + items + "]}");
    }
    // In the order of the stored list; the dialog shows the same topics the other way round.
    static std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (const auto& t : HttpUtils::getInstance()->getTopicList()) out.push_back(t->getId());
        return out;
    }
    // Asks for topics and runs home's frames until the answer (or its failure) is in.
    Fetch fetch() {
        Fetch f;
        // Taken before the request goes out, so that an outcome logged early is still seen as new.
        const size_t before = log.count("responseCode:");
        const std::vector<std::string> listBefore = ids();
        HttpUtils::getInstance()->getNewTopic();
        // Well above the longest client limit used here, 5 s, so only an outcome that never comes
        // runs into it.
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline) {
            step(kFrame);
            if (log.count("responseCode:") > before) {
                f.answered = true;
                break;
            }
            ++f.framesWhileOutstanding;
            // Once false it stays false: a list that changed and changed back is still reported.
            f.listKeptWhileOutstanding = f.listKeptWhileOutstanding && ids() == listBefore;
            // Gives the network real time to move on; step() advances only the game's own time.
            std::this_thread::sleep_for(1ms);
        }
        return f;
    }
    // An empty text means no badge, "?" a badge without a number, so a failed check tells the two
    // apart.
    std::string badgeCount() {
        if (!badge()) return "";
        const auto labels = descendants<Label>(badge());
        return labels.empty() ? "?" : labels.front()->getString();
    }
    // Opening the dialog marks every listed topic read and removes the badge, so badgeCount() has
    // to be asked first. The texts come from top to bottom, the last topic first.
    std::vector<std::string> dialogTexts() {
        tap(kMailButton);
        std::vector<std::string> out;
        if (ListView* list = topicList()) {
            for (size_t i = 0; i < list->getItems().size(); ++i) out.push_back(itemText(list->getItem(i)));
        }
        tap(kCloseButton);
        return out;
    }
    // Home lists t1 and t2 from a first answer; from now on the backend offers t9 alone.
    void listTheFirstTopicsThenOfferANewOne() {
        enterHome();
        // A failed assert leaves only this helper, which is why the callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. Afterwards t9 in the list proves that a later answer was
        // accepted, and t1 with t2 that none was.
        ASSERT_TRUE(fetch().answered);
        ASSERT_EQ(ids(), (std::vector<std::string>{"t1", "t2"}));
        writeTopics({{"t9", "新しい"}});
    }
    void expectKeysNeverLogged() {
        EXPECT_EQ(log.joined().find(kAppKey), std::string::npos);
        EXPECT_EQ(log.joined().find(kClientKey), std::string::npos);
    }

    // fetch() counts the lines in here to learn that a request has ended.
    test::LogCapture log;
    // Must stay above topicsFile, whose initialiser uses it: members are set up in the order they
    // are declared.
    test::ScratchDir dir;
    const std::string topicsFile = dir.file("topics.json");
    std::unique_ptr<test::FakeBackend> backend;
    std::shared_ptr<CurlHttpClient> http;
};

TEST_F(HomeTopicsFromBackend, TopicsReachTheBadgeAndTheDialogAndAReadTopicStaysReadWhenItsTextChanges) {
    enterHome();
    ASSERT_TRUE(fetch().answered);
    EXPECT_EQ(backend->served(), 1);
    EXPECT_EQ(backend->rejected(), 0) << "the backend took the game's signature";
    EXPECT_EQ(badgeCount(), "") << "counted when home is built, not while it shows";

    enterHome();
    EXPECT_EQ(badgeCount(), "2");
    EXPECT_EQ(dialogTexts(), (std::vector<std::string>{"二つめ\nです", "一つめ"}));
    EXPECT_EQ(badge(), nullptr);

    // Both old topics are read by now and both get a new text. The read mark goes by id, so only
    // t3 counts as unread, while the dialog shows the new texts.
    writeTopics({{"t1", "一つめ（訂正）"}, {"t2", "二つめ"}, {"t3", "三つめ"}});
    ASSERT_TRUE(fetch().answered);
    enterHome();
    EXPECT_EQ(badgeCount(), "1") << "only the new topic; t1 was read before its text changed";
    EXPECT_EQ(dialogTexts(), (std::vector<std::string>{"三つめ", "二つめ", "一つめ（訂正）"}));
    enterHome();
    EXPECT_EQ(badgeCount(), "");
    expectKeysNeverLogged();
}

TEST_F(HomeTopicsFromBackend, ARequestTheBackendRefusesLeavesTheList) {
    ASSERT_NO_FATAL_FAILURE(listTheFirstTopicsThenOfferANewOne());
    const struct {
        const char* what;
        std::string applicationKey, clientKey;
        int64_t clockOffset;
    } kCases[] = {
        {"signed with another client key", kAppKey, std::string(64, 'f'), 0},
        {"another application key", std::string(64, 'b'), kClientKey, 0},
        {"timestamp twenty minutes old", kAppKey, kClientKey, -1200},
        {"timestamp twenty minutes ahead", kAppKey, kClientKey, 1200},
    };
    int rejected = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        useKeys(c.applicationKey, c.clientKey);
        // Moves only the game's clock; the backend stays at kNow, so the offset is exactly how
        // wrong the timestamp looks.
        clock->set(kNow + c.clockOffset);
        ASSERT_TRUE(fetch().answered);
        // One more refusal for each case. Together with the 401 in the log it shows that the
        // backend itself said no, rather than the request getting lost.
        EXPECT_EQ(backend->rejected(), ++rejected);
        EXPECT_EQ(log.count("responseCode:401 TopicAndroid"), static_cast<size_t>(rejected));
        EXPECT_EQ(ids(), (std::vector<std::string>{"t1", "t2"}));
    }
    useKeys(kAppKey, kClientKey);
    // 600 s is accepted where 1200 s was refused, so the backend's limit lies between the two.
    clock->set(kNow + 600);
    ASSERT_TRUE(fetch().answered);
    EXPECT_EQ(ids(), std::vector<std::string>{"t9"}) << "ten minutes off is still accepted";
    expectKeysNeverLogged();
}

// Answers that come at once but are no usable topic answer.
TEST_F(HomeTopicsFromBackend, BrokenAnswersLeaveTheListAndTheFramesRunOn) {
    ASSERT_NO_FATAL_FAILURE(listTheFirstTopicsThenOfferANewOne());
    const struct {
        const char* what;
        const char* mode;
    } kCases[] = {
        {"server error", "fail"},  {"reset mid-body", "reset"},   {"not JSON", "garbage"},
        {"enormous body", "huge"}, {"invalid UTF-8", "bad-utf8"}, {"deeply nested JSON", "nested"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(backend->setMode(c.mode));
        const Fetch f = fetch();
        // Answered only means that an outcome was logged; whether the answer was usable shows in
        // the list below.
        ASSERT_TRUE(f.answered);
        EXPECT_EQ(ids(), (std::vector<std::string>{"t1", "t2"}));  // what they cost: bench_topic_parse
        EXPECT_EQ(home()->getName(), SC_Home::kName);
    }
    ASSERT_TRUE(backend->setMode("ok"));
    ASSERT_TRUE(fetch().answered);
    EXPECT_EQ(ids(), std::vector<std::string>{"t9"}) << "the client still works after all that";
    expectKeysNeverLogged();

    backend->stop();
    // A baseline, since the broken answers above may have logged a code 0 of their own.
    const size_t noAnswer = log.count("responseCode:0 TopicAndroid");
    ASSERT_TRUE(fetch().answered);
    EXPECT_EQ(ids(), std::vector<std::string>{"t9"}) << "nothing listening";
    EXPECT_EQ(log.count("responseCode:0 TopicAndroid"), noAnswer + 1);
}

// The server holds the answer back for longer than a frame many times over: frames keep coming
// while it waits, and the list is replaced only by a whole answer in time.
TEST_F(HomeTopicsFromBackend, AnAnswerHeldBackNeverStallsTheFrames) {
    ASSERT_NO_FATAL_FAILURE(listTheFirstTopicsThenOfferANewOne());
    // The case that succeeds has to come last: it replaces t1 and t2 with t9, and the cases before
    // it expect the old list.
    const struct {
        const char* what;
        const char* mode;
        std::chrono::milliseconds clientLimit;
        std::vector<std::string> after;
    } kCases[] = {
        {"slower than the client waits", "slow", 800ms, {"t1", "t2"}},
        {"trickling past the client's limit", "trickle", 800ms, {"t1", "t2"}},
        {"slow but in time", "slow", 5000ms, {"t9"}},
    };
    // 1.5 s lies between the two limits: a client that waits 0.8 s gives up, one that waits 5 s
    // gets its answer.
    ASSERT_EQ(backend->command("delay 1.5"), "ok delay 1.5");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The limit covers the whole request, so bytes that keep trickling in do not extend it.
        http->setOptions(timeouts(c.clientLimit));
        ASSERT_TRUE(backend->setMode(c.mode));
        const Fetch f = fetch();
        ASSERT_TRUE(f.answered);
        EXPECT_EQ(ids(), c.after);
        EXPECT_TRUE(f.listKeptWhileOutstanding);
        // A frame that waited for the network would take the answer (or its failure) with it:
        // frames come and go while the server holds back. How fast they come is a benchmark's
        // business; the 0.8 s or more of waiting holds a few frames on any machine.
        EXPECT_GE(f.framesWhileOutstanding, 3) << "a frame waited for the network";
    }
}

}  // namespace
}  // namespace bb
