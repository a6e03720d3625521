#include <gtest/gtest.h>

#include <string>

#include "engine/base/NumberText.h"

namespace bb {
namespace {

// Both builds must read a number from a file or a script the same way: whole text, no sign but '-',
// no space, no hex.
TEST(NumberText, ReadsTheWholeTextAsDecimalOrRefusesIt) {
    struct Case {
        std::string text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"0", true, 0},   {"-1.5", true, -1.5}, {"2.5e3", true, 2500}, {".25", true, 0.25},
        {"", false, 0},   {"+1", false, 0},     {" 1", false, 0},      {"1 ", false, 0},
        {"1x", false, 0}, {"0x10", false, 0},   {"1,5", false, 0},     {"-", false, 0},
    };
    for (const Case& c : cases) {
        double out = 42;
        EXPECT_EQ(parseDecimal(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(out, c.ok ? c.value : 42) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace bb
