/*
 * Checks what the share and browser calls hand to the host. A recording host stands in for the
 * device, so the tests read back the message, the picture path and the opened addresses. Settings
 * and host are installed before each test, and gtest builds a new fixture each time, so no record
 * carries over.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Image.h"
#include "engine/core/TextureCache.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "game/services/SnsInterface.h"
#include "support/RecordingHostBridge.h"

namespace bb {
namespace {

class SnsShare : public ::testing::Test {
protected:
    void SetUp() override {
        settings->links.storeLink = "L";
        // The settings object is shared, so a link changed later in a test is seen by the next
        // share.
        Services::setSettings(settings);
        Services::setHost(host);
    }
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<test::RecordingHostBridge> host = std::make_shared<test::RecordingHostBridge>();
};

TEST_F(SnsShare, MessageHoldsTextStoreLinkAndHashtagWithItsSpacing) {
    // The message is the text, the link line, then the hashtag after one space and followed by
    // six. With an empty hashtag those spaces meet, which gives seven at the end.
    const struct {
        const char* text;
        const char* hashtag;
        const char* message;
        const char* storeLink = "L";
    } cases[] = {
        {"abc", "#x", "abc \n【Android・iOS】→ L \n #x      "},
        {"abc", "#x", "abc \n #x      ", ""},  // no store link set: no arrow pointing at nothing
        {"", "", " \n【Android・iOS】→ L \n       "},
        {"100% クマ", "#ベアブロウルから始まる生物図鑑",
         "100% クマ \n【Android・iOS】→ L \n #ベアブロウルから始まる生物図鑑      "},
    };
    for (const auto& c : cases) {
        settings->links.storeLink = c.storeLink;
        ASSERT_EQ(SnsInterface::tweet(c.text, c.hashtag, "/tmp/shot.jpg"), 0);
        ASSERT_FALSE(host->shares().empty());
        EXPECT_EQ(host->shares().back().message, c.message) << c.text;
        EXPECT_EQ(host->shares().back().picturePath, "/tmp/shot.jpg");
    }
}

TEST_F(SnsShare, OnlyAMissingTextOrPathStopsTheShare) {
    SnsInterface::tweet(nullptr, "#x", "/tmp/shot.jpg");
    SnsInterface::tweet("abc", "#x", nullptr);
    // Checked before the third call, so the single share counted below can only be that one.
    EXPECT_TRUE(host->shares().empty());
    // A failed capture leaves an empty path: the text still goes out.
    SnsInterface::tweet("abc", "#x", "");
    ASSERT_EQ(host->shares().size(), 1u);
    EXPECT_EQ(host->shares()[0].picturePath, "");
}

// The next screenshot is saved under the same name, so the old picture must not be shown again.
TEST_F(SnsShare, TheCachedScreenshotIsDroppedBeforeSharing) {
    TextureCache* cache = TextureCache::getInstance();
    ASSERT_TRUE(cache->addImage(Image(4, 4, {255, 0, 0, 255}), "/tmp/shot.jpg"));
    // Shows the picture was cached to begin with, so its absence after the share means it was
    // dropped.
    ASSERT_TRUE(cache->getTextureForKey("/tmp/shot.jpg"));
    SnsInterface::tweet("abc", "#x", "/tmp/shot.jpg");
    EXPECT_FALSE(cache->getTextureForKey("/tmp/shot.jpg"));
    EXPECT_EQ(host->shares().size(), 1u);
}

TEST_F(SnsShare, BrowserOpensWebPagesOnly) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/news", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"intent://x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SnsInterface::openBrowser(c.url), c.opens) << c.url;
    const std::vector<std::string> opened = {"https://example.org/news", "http://example.org"};
    // The return value alone would not show that a refused address stayed away from the host, so
    // the record must hold just the two web pages, in order.
    EXPECT_EQ(host->openedUrls(), opened);
}

}  // namespace
}  // namespace bb
