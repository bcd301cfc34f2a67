#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

TEST(LogSanitized, EscapesControlsAndBadUtf8AndKeepsText) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {R"({"cmd":"8","flag":"1"})", R"({"cmd":"8","flag":"1"})"},
        {"two\nlines\r\tend", "two\\nlines\\r\\tend"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"出租车 café", "出租车 café"}, // well-formed UTF-8 stays
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},                    // a C1 control sequence introducer
        {"\xff\xfe", "\\xff\\xfe"},          // not UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},          // overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"}, // a UTF-16 surrogate
        {"cut \xe5\x87", "cut \\xe5\\x87"},  // a sequence cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(log::sanitized(c.in), c.out) << c.in;
    }
}

TEST(LogSanitized, LimitsLengthAndSaysHowMuchWasLeftOut) {
    EXPECT_EQ(log::sanitized(std::string(600, 'a'), 512), std::string(512, 'a') + "...(88 more bytes)");
    EXPECT_EQ(log::sanitized("abc", 3), "abc");
    // An escape or a character is never split at the limit.
    EXPECT_EQ(log::sanitized("ab\n", 3), "ab...(1 more bytes)");
    EXPECT_EQ(log::sanitized("a出", 3), "a...(3 more bytes)");
    const std::string huge(10'000'000, '\n');
    EXPECT_LE(log::sanitized(huge).size(), 512u + 32u);
}

} // namespace
} // namespace engine
