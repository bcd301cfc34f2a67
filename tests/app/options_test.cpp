/*
 * Checks the command line parser, its error messages and the generated help texts. The tests go
 * through the parse helper, which supplies the program name, or compare the texts with
 * optionTable, the shared list of options. No test depends on another, as each builds its own
 * CommandLine.
 */
#include "app/options.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

bool parse(std::vector<const char*> args, CommandLine& out, std::string& error) {
    // The parser expects argv with the program name first. The vector is taken by value, so the
    // insertion does not alter the caller's list.
    args.insert(args.begin(), "curbside");
    return parseCommandLine(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(OptionsTest, ValuesAreReadInBothSpellings) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(parse({"--autoplay", "--levels", "3-12", "--seed=7", "--size", "1080x1920", "--at", "2.5",
                       "--screenshot", "out.png", "--max-attempts", "2", "--player", "human", "--lang", "en"},
                      c, error))
        << error;
    EXPECT_TRUE(c.autoplay);
    // The arguments contain no --headless, yet the result must be headless.
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.firstLevel, 3);
    EXPECT_EQ(c.lastLevel, 12);
    EXPECT_EQ(c.seed, 7u);
    EXPECT_EQ(c.width, 1080);
    EXPECT_EQ(c.height, 1920);
    EXPECT_DOUBLE_EQ(c.screenshotAt, 2.5);
    EXPECT_EQ(c.screenshot, "out.png");
    EXPECT_EQ(c.maxAttempts, 2);
    EXPECT_EQ(c.player, "human");
    EXPECT_EQ(c.language, "en");

    CommandLine single;
    ASSERT_TRUE(parse({"--levels", "5"}, single, error));
    // A single number is a range of one level, so both ends become 5.
    EXPECT_EQ(single.firstLevel, 5);
    EXPECT_EQ(single.lastLevel, 5);
}

TEST(OptionsTest, BadInputNamesTheOption) {
    struct Case {
        std::vector<const char*> args;
        std::string expected;
    };
    // Covers unknown names, missing values, malformed or out-of-range values, a reversed range and
    // a value given to a plain switch.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "x1"}, "bad value for --seed"},
        {{"--size", "540"}, "bad value for --size"},
        {{"--size", "10x10"}, "bad value for --size"},
        {{"--levels", "9-3"}, "bad value for --levels"},
        {{"--levels", "0-3"}, "bad value for --levels"},
        // Past an int (the page's own reading took it for level 1215752191); the page reads it the same way.
        {{"--levels", "99999999999-1"}, "bad value for --levels"},
        {{"--frames", "0"}, "bad value for --frames"},
        {{"--at", "-1"}, "bad value for --at"},
        {{"--host-reply", "maybe"}, "bad value for --host-reply"},
        {{"--player", "robot"}, "bad value for --player"},
        {{"--lang", "fr"}, "bad value for --lang"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        CommandLine out;
        std::string error;
        EXPECT_FALSE(parse(c.args, out, error)) << c.expected;
        // Searching for a part of the message leaves the parser free to add more text around it.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(OptionsTest, HelpAndManPageListEveryOption) {
    const std::string help = helpText();
    const std::string man = manPage();
    // Looping over the table means that a newly added option fails here until both texts mention
    // it.
    for (const OptionInfo& o : optionTable()) {
        EXPECT_NE(help.find(std::string(o.name)), std::string::npos) << o.name;
        std::string escaped;
        for (char ch : o.name) {
            // The man page writes a hyphen as a backslash and a hyphen, so --seed is looked up as
            // \-\-seed.
            escaped += ch == '-' ? "\\-" : std::string(1, ch);
        }
        EXPECT_NE(man.find(escaped), std::string::npos) << o.name;
    }
    // rfind with start 0 can match only at the beginning, so the header must open the page.
    EXPECT_EQ(man.rfind(".TH CURBSIDE 6", 0), 0u);
}

} // namespace
