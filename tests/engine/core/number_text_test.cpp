/*
 * Runs engine::parseDecimal over a table of texts and checks that a text is accepted only if the
 * whole of it is a number.
 */
#include "engine/core/number_text.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, ReadsWholeDecimalNumbersOnly) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"0.25", true, 0.25}, {"-3", true, -3},  {"1e2", true, 100}, {".5", true, 0.5}, {"7", true, 7},
        {"", false, 0},       {" 1", false, 0},  {"+1", false, 0},   {"1 ", false, 0},  {"1.5x", false, 0},
        {"0x10", false, 0},   {"abc", false, 0}, {"inf", false, 0},  {"nan", false, 0}, {"1..2", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The start value -42 shows that a refused text leaves the output untouched.
        double out = -42;
        EXPECT_EQ(engine::parseDecimal(c.text, out), c.ok);
        EXPECT_DOUBLE_EQ(out, c.ok ? c.value : -42);
    }
}

} // namespace
