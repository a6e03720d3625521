/*
 * Exercises the desktop host bridge: request signatures, the filter on web addresses, the launch
 * of an outside opener, percent-encoding and the files a share leaves behind. A shell script plays
 * the opener and writes down what it was given, so a test calls the bridge, waits for the script's
 * record and only then inspects it. Captured log text tells a refused address from an opener that
 * is missing. The share tests run on a clock that stands still, which makes clashing file names
 * repeatable.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/services/Clock.h"
#include "engine/services/Paths.h"
#include "engine/services/Services.h"
#include "services/desktop/DesktopHostBridge.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/RecordingHostBridge.h"
#include "support/ScratchDir.h"

using namespace bb;
using bb::test::LogCapture;
using bb::test::readFile;
using bb::test::RecordingHostBridge;
using bb::test::ScratchDir;
using bb::test::writeFile;

namespace {

// share-YYYYMMDD-HHMMSS.txt
bool isShareTextName(const std::string& name) {
    // A 'd' in the shape stands for one digit and any other character must match exactly. This
    // works because the fixed parts, "share-" and ".txt", contain no 'd' themselves.
    const std::string shape = "share-dddddddd-dddddd.txt";
    if (name.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != shape[i])
            return false;
    }
    return true;
}

// Gives the same second on each call, so two shares in one test compete for the same time stamp in
// their names.
class FixedClock : public Clock {
public:
    int64_t now() const override { return 1700000000; }
};

// An opener that writes its arguments, one per line, and its environment where the test can read them.
class FakeOpener {
public:
    explicit FakeOpener(const ScratchDir& dir)
        : script_(dir.file("opener.sh")), record_(dir.file("opened.txt")) {
        // The arguments go to a .part file that is then renamed, so the record never exists half
        // written and its mere existence can serve as the signal. printf repeats its format for
        // each argument, so an address split in two would show up as two lines.
        writeFile(script_, "#!/bin/sh\nenv > '" + record_ + ".env'\nprintf '%s\\n' \"$@\" >> '" + record_ +
                               ".part'\nmv '" + record_ + ".part' '" + record_ + "'\n");
        // The bridge starts the script as a program, so the owner needs the execute bit.
        chmod(script_.c_str(), 0700);
    }
    const std::string& program() const { return script_; }

    // The arguments of the one run, once the spawned opener has written them.
    std::string waitForArguments() const {
        // The opener runs as a separate process, so its record appears some time after openUrl has
        // returned. The deadline keeps a script that never ran from hanging the test, and the
        // steady clock is not moved by changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(record_) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return readFile(record_);
    }
    // Written before the arguments: complete once waitForArguments has returned.
    std::string environment() const { return readFile(record_ + ".env"); }

private:
    std::string script_;
    std::string record_;
};

TEST(HostBridge, SignatureIsBase64OfHmacSha256) {
    // RFC 4231 test case 2: HMAC-SHA256("Jefe", "what do ya want for nothing?")
    // = 5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843
    const std::string expected = "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=";
    DesktopHostBridge desktop({});
    EXPECT_EQ(desktop.signature("what do ya want for nothing?", "Jefe"), expected);
    // This test installs no host, so the one that Services hands out has to sign exactly as the
    // desktop bridge does.
    EXPECT_EQ(Services::host().signature("what do ya want for nothing?", "Jefe"), expected);
    // An empty text or an empty key gives an empty signature, although HMAC itself is defined for
    // both.
    EXPECT_EQ(desktop.signature("", "Jefe"), "");
    EXPECT_EQ(desktop.signature("what do ya want for nothing?", ""), "");
    // A 64-character hex key, as the backend's client keys are.
    EXPECT_EQ(desktop.signature("GET\nexample.com\n/path\nq=1", std::string(64, 'a')).size(), 44u);
}

TEST(HostBridge, OnlyWebAddressesOpen) {
    struct UrlCase {
        const char* url;
        bool opens;
    };
    // To open, an address needs http or https in any letter case, then "//", then a host that is
    // not empty, with no space or line break in it. Characters outside ASCII and shell punctuation
    // are accepted.
    const UrlCase cases[] = {
        {"https://example.com/", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/A?b=c#d", true},
        {"https://例え.jp/パス", true},
        {"https://example.com/a;touch${IFS}pwned|x&y`z`", true},  // odd but harmless without a shell
        {"", false},
        {"javascript:alert(1)", false},
        {"JavaScript://example.com/%0Aalert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<b>x</b>", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com", false},
        {"httpx://example.com", false},
        {"https", false},
        {"http:example.com", false},
        {"http:/example.com", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"https://?q", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\n--help", false},
        {"-https://example.com", false},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(HostBridge::isWebUrl(c.url), c.opens);
    }

    // Through the desktop bridge: refused addresses never reach the opener and each says why.
    ScratchDir dir;
    // The opener named here does not exist. An address that slipped past the filter would
    // therefore be logged as "not available", which the last expectation requires to happen zero
    // times.
    DesktopHostBridge bridge({dir.file("shares"), "", dir.file("no-opener-here")});
    LogCapture log;
    for (const UrlCase& c : cases) {
        if (c.opens) continue;
        EXPECT_FALSE(bridge.openUrl(c.url)) << c.url;
    }
    // The 5 is the number of cases marked true, leaving 23 - 5 = 18 refusals. A new accepted
    // address in the table means raising it.
    EXPECT_EQ(log.count("refused to open"), std::size(cases) - 5) << log.joined();
    EXPECT_EQ(log.count("not available"), 0u) << log.joined();
}

TEST(HostBridge, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    ScratchDir dir;
    FakeOpener opener(dir);
    DesktopHostBridge bridge({dir.file("shares"), "", opener.program()});
    // A shell would end the command at the semicolon, expand ${IFS} to white space and run touch,
    // which would leave the file pwned behind. Passed on untouched, the whole text comes back as
    // one line.
    const std::string url = "https://example.com/a;touch${IFS}" + dir.file("pwned") + "|x&$(id)";
    EXPECT_TRUE(bridge.openUrl(url));
    EXPECT_EQ(opener.waitForArguments(), url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

TEST(HostBridge, OpenerStartsWithoutTheGamesOwnVariables) {
    ScratchDir dir;
    FakeOpener opener(dir);
    DesktopHostBridge bridge({dir.file("shares"), "", opener.program()});
    const char* kGameVariables[] = {"BEARBRAWL_APPLICATION_KEY", "BEARBRAWL_CLIENT_KEY",
                                    "BEARBRAWL_PRESENT_CODE"};
    // Set in the test's own process, because a child process gets its environment from its parent.
    for (const char* name : kGameVariables) setenv(name, "s3cret-value", 1);
    setenv("BB_TEST_UNRELATED", "kept", 1);
    EXPECT_TRUE(bridge.openUrl("https://example.com/"));
    opener.waitForArguments();
    // The environment belongs to the whole test process, so the variables are removed before they
    // can reach a later test.
    for (const char* name : kGameVariables) unsetenv(name);
    unsetenv("BB_TEST_UNRELATED");
    const std::string env = opener.environment();
    EXPECT_EQ(env.find("s3cret-value"), std::string::npos) << env;
    EXPECT_EQ(env.find("BEARBRAWL_"), std::string::npos) << env;
    EXPECT_NE(env.find("BB_TEST_UNRELATED=kept"), std::string::npos) << env;  // a browser needs the rest
}

TEST(HostBridge, MissingOpenerIsReportedAsNotAvailable) {
    ScratchDir dir;
    DesktopHostBridge bridge({dir.file("shares"), "", "bearbrawl-no-such-opener"});
    LogCapture log;
    EXPECT_FALSE(bridge.openUrl("https://example.com/"));
    // An assertion rather than an expectation, because the next lines index the first entry and
    // must not run on an empty list.
    ASSERT_EQ(log.problems().size(), 1u) << log.joined();
    EXPECT_NE(log.problems()[0].find("not available"), std::string::npos);
    EXPECT_NE(log.problems()[0].find("bearbrawl-no-such-opener"), std::string::npos);
}

TEST(HostBridge, UrlEncodingKeepsOnlyUnreservedCharacters) {
    struct EncodeCase {
        const char* text;
        const char* encoded;
    };
    // Encoding goes byte by byte over the UTF-8 text: ブ is E3 83 96 and becomes %E3%83%96. A space
    // turns into %20, not a plus sign, and a percent sign is itself escaped.
    const EncodeCase cases[] = {
        {"#x", "%23x"},
        {"a b  c", "a%20b%20%20c"},
        {"ブルノ", "%E3%83%96%E3%83%AB%E3%83%8E"},
        {"【Android・iOS】→", "%E3%80%90Android%E3%83%BBiOS%E3%80%91%E2%86%92"},
        {"line\nbreak", "line%0Abreak"},
        {"&=?/+%", "%26%3D%3F%2F%2B%25"},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"", ""},
    };
    for (const EncodeCase& c : cases) EXPECT_EQ(HostBridge::urlEncode(c.text), c.encoded) << c.text;
}

class Share : public ::testing::Test {
protected:
    void SetUp() override { Services::setClock(std::make_shared<FixedClock>()); }
    // Declared first because opener and shares are initialised from it, and members are built in
    // the order of declaration.
    ScratchDir dir;
    FakeOpener opener{dir};
    std::string shares = dir.file("data/shares");
};

TEST_F(Share, SavesMessageAndPictureThenOpensTheComposePage) {
    const std::string picture = dir.file("jp_co_wren_kelp_screenshot_clear.jpg");
    // The explicit length keeps what follows the zero byte in the middle, where a plain C string
    // would end. It shows that the picture is copied as bytes.
    const std::string pictureBytes("\xff\xd8\xff\xe0 jpeg\0bytes", 16);
    writeFile(picture, pictureBytes);
    const std::string message = "abc \n【Android・iOS】→ L \n #x      ";
    DesktopHostBridge bridge({shares, "https://example.com/intent?text=", opener.program()});

    ASSERT_TRUE(bridge.shareWithPicture(message, picture));
    EXPECT_EQ(Paths::parentOf(bridge.lastShareText()), shares);
    EXPECT_TRUE(isShareTextName(std::filesystem::path(bridge.lastShareText()).filename()))
        << bridge.lastShareText();
    // The file keeps the message as it was, trailing spaces included; only the address passed to
    // the opener is percent-encoded.
    EXPECT_EQ(readFile(bridge.lastShareText()), message);
    // The picture shares the text file's name: the four characters ".txt" are cut off and ".jpg"
    // is put in their place.
    EXPECT_EQ(bridge.lastSharePicture(),
              bridge.lastShareText().substr(0, bridge.lastShareText().size() - 4) + ".jpg");
    EXPECT_EQ(readFile(bridge.lastSharePicture()), pictureBytes);
    EXPECT_EQ(opener.waitForArguments(),
              "https://example.com/"
              "intent?text=abc%20%0A%E3%80%90Android%E3%83%BBiOS%E3%80%91%E2%86%92%20L%20%0A%20%23x"
              "%20%20%20%20%20%20\n");

    struct stat st {};
    ASSERT_EQ(stat(shares.c_str(), &st), 0);
    // The mask drops the file type bits. Only the owner may enter the folder or read the saved
    // files.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(bridge.lastShareText().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Share, SharesInTheSameSecondGetTheirOwnFiles) {
    DesktopHostBridge bridge({shares, "", opener.program()});
    ASSERT_TRUE(bridge.shareWithPicture("first", ""));
    const std::string first = bridge.lastShareText();
    // The clock has not moved, so the name made from the time is already taken. The bridge must
    // choose another one instead of overwriting the first share.
    ASSERT_TRUE(bridge.shareWithPicture("second", ""));
    EXPECT_NE(bridge.lastShareText(), first);
    EXPECT_EQ(readFile(first), "first");
    EXPECT_EQ(readFile(bridge.lastShareText()), "second");
}

TEST_F(Share, WithoutAPictureOrComposePageTheTextIsStillSaved) {
    LogCapture log;
    DesktopHostBridge bridge({shares, "", "bearbrawl-no-such-opener"});
    ASSERT_TRUE(bridge.shareWithPicture("no picture", ""));
    EXPECT_EQ(readFile(bridge.lastShareText()), "no picture");
    EXPECT_TRUE(bridge.lastSharePicture().empty());

    ASSERT_TRUE(bridge.shareWithPicture("missing picture", dir.file("gone.jpg")));
    EXPECT_EQ(readFile(bridge.lastShareText()), "missing picture");
    EXPECT_TRUE(bridge.lastSharePicture().empty());
    EXPECT_EQ(log.count("cannot read the picture"), 1u) << log.joined();
    EXPECT_EQ(log.count("not available"), 0u) << "no compose page is configured, so nothing opens";
    // Two text files and nothing else: neither share left a picture, not even an empty one for the
    // file that could not be read.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shares), {}), 2);
}

TEST_F(Share, NoFolderForSharesIsReportedAsNotAvailable) {
    // A regular file stands where a parent folder is needed, so the folder cannot be created under
    // any user, which permission bits would not ensure for root.
    writeFile(dir.file("blocker"), "");
    LogCapture log;
    DesktopHostBridge bridge({dir.file("blocker/shares"), "", opener.program()});
    EXPECT_FALSE(bridge.shareWithPicture("text", ""));
    EXPECT_EQ(log.count("sharing is not available"), 1u) << log.joined();
}

TEST(HostBridge, ServicesWithoutAHostOpenNothing) {
    LogCapture log;
    EXPECT_FALSE(Services::host().openUrl("https://example.com/"));
    EXPECT_FALSE(Services::host().shareWithPicture("text", ""));
    EXPECT_EQ(log.count("not available"), 2u) << log.joined();

    auto recording = std::make_shared<RecordingHostBridge>();
    Services::setHost(recording);
    EXPECT_TRUE(Services::host().openUrl("https://example.com/"));
    EXPECT_FALSE(Services::host().openUrl("file:///etc/passwd"));
    // The recorder also keeps addresses it refuses: the second call returned false and still
    // counts.
    EXPECT_EQ(recording->openedUrls().size(), 2u);
}

}  // namespace
