/*
 * Feeds hostile values through logWarn and checks that each comes out as exactly one line, with
 * control characters written as \x escapes and long text cut at a character boundary.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "support/LogCapture.h"

using namespace bb;

TEST(Log, ValuesFromOutsideCannotForgeALineOrFloodTheLog) {
    struct Case {
        const char* what;
        std::string value;
        std::string logged;  // the whole line
    };
    const std::string huge(100u << 20, 'x');
    // Each kana takes 3 bytes in UTF-8, so the text has 2045 + 9 = 2054 bytes. A cut at 2046 would
    // split the first kana, so it moves back to 2045 and 9 bytes are reported.
    const std::string kana = std::string(2045, 'a') + "たたく";  // a character across the cap
    const Case cases[] = {
        {"plain text", "link=https://example.com/", "v=link=https://example.com/"},
        {"a newline forging a line", "ok\n[E] forged", "v=ok\\x0a[E] forged"},
        {"terminal escapes and DEL", "\x1b[2J\r\t\x7f", "v=\\x1b[2J\\x0d\\x09\\x7f"},
        {"a huge value", huge,
         "v=" + std::string(2046, 'x') + "... [" + std::to_string(huge.size() - 2046) + " more bytes cut]"},
        {"cut between characters, never inside one", kana,
         "v=" + std::string(2045, 'a') + "... [9 more bytes cut]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        logWarn("v=%s", c.value.c_str());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, c.logged);
    }
}
