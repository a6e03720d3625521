#include <gtest/gtest.h>

#include <cstring>

#include "services/RuntimeLibrary.h"

using namespace bb;

// The late-loaded backends (libcurl, SDL_mixer) rely on this: a library or function that is not
// there leaves the slot empty with a reason, never a crash or a half-bound table.
TEST(RuntimeLibrary, OpensTheFirstThatLoadsAndBindsOnlyWhatItHas) {
    RuntimeLibrary missing({"libbearbrawl-no-such-library.so.9"});
    EXPECT_FALSE(missing.isOpen());
    EXPECT_NE(missing.why().find("libbearbrawl-no-such-library.so.9"), std::string::npos) << missing.why();
    decltype(&std::strlen) length = &std::strlen;
    EXPECT_FALSE(missing.bind(length, "strlen"));
    EXPECT_EQ(length, nullptr);

    RuntimeLibrary c({"libbearbrawl-no-such-library.so.9", "libc.so.6"});
    ASSERT_TRUE(c.isOpen()) << c.why();
    ASSERT_TRUE(c.bind(length, "strlen"));
    EXPECT_EQ(length("four"), 4u);
    EXPECT_FALSE(c.bind(length, "bearbrawl_no_such_function"));
    EXPECT_EQ(length, nullptr);
    EXPECT_NE(c.why().find("bearbrawl_no_such_function"), std::string::npos) << c.why();
}
