/*
 * Checks the conversion of clock times to 64-bit counts of 100-nanosecond ticks since year one,
 * marked by the top bit, and to their decimal text. Fixed values pin down the epoch and the
 * marker, and round trips show that only precision below one tick is lost. The rest covers
 * malformed text, moments outside the clock's range and gaps in hours.
 */
#include "engine/core/binary_date_time.h"

#include <gtest/gtest.h>

namespace engine::binary_date_time {
namespace {

using namespace std::chrono;

using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;
// Or-ing this into a tick count makes it negative and leaves the lower bits alone, which is why
// encoded text starts with a minus sign.
constexpr std::int64_t localBit = std::numeric_limits<std::int64_t>::min(); // bit 63

Clock::time_point at(sys_days day, Clock::duration time = {}) {
    return Clock::time_point(day) + time;
}

TEST(BinaryDateTime, KnownTickValues) {
    // 1970-01-01 is 719162 days after 0001-01-01.
    EXPECT_EQ(ticks(at(1970y / January / 1)), 621'355'968'000'000'000);
    // 2024-03-15 is 738959 days after 0001-01-01 (2023 years with 490 leap days, then 31 + 29 + 14 days).
    const auto moment = at(2024y / March / 15, 12h + 34min + 56s + 789ms);
    // Days times ticks per day, plus 12:34:56 as 43200 + 2040 + 56 = 45296 seconds, plus 789 ms as
    // 7,890,000 ticks.
    EXPECT_EQ(ticks(moment), 738959LL * 864'000'000'000 + 45296LL * 10'000'000 + 7'890'000);
    EXPECT_EQ(encode(moment), 638'461'028'967'890'000 | localBit);
    EXPECT_EQ(toText(moment), "-8584911007886885808");
    EXPECT_EQ(toText(at(1970y / January / 1)), "-8602016068854775808");
}

TEST(BinaryDateTime, TicksCountFromYearOne) {
    // 0 ticks marked local is the lowest int64: the year-one midnight, 17259888 hours before 1970.
    EXPECT_EQ(hoursSince("-9223372036854775808", at(1970y / January / 1)), 17'259'888.0);
}

TEST(BinaryDateTime, RoundTripKeepsTheMomentTo100Nanoseconds) {
    for (const auto moment : {at(1970y / January / 1), at(2024y / March / 15, 12h + 34min + 56s + 789ms),
                              at(2099y / December / 31, 23h + 59min + 59s + 999'999'999ns),
                              at(1969y / July / 20, 20h + 17min + 40ns)}) {
        const auto text = toText(moment);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.front(), '-');
        const auto binary = parse(text);
        ASSERT_TRUE(binary);
        EXPECT_EQ(*binary, encode(moment));
        const auto decoded = decode(*binary);
        ASSERT_TRUE(decoded);
        // Floor matters before 1970, where counts are negative: the 40 ns of the 1969 moment must
        // fall back to 20:17:00 exactly, while truncation toward zero would move it forward to 100
        // ns.
        EXPECT_EQ(*decoded, floor<Ticks>(moment));
    }
}

TEST(BinaryDateTime, RejectsTextThatIsNotOneWholeInteger) {
    for (const char* text :
         {"", " ", "abc", "-", "+5", " -8584911007886885808", "-8584911007886885808 ",
          "-8584911007886885808x", "12.5", "0x10", "-99999999999999999999", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse(text));
        EXPECT_FALSE(hoursSince(text, Clock::now()));
    }
    EXPECT_EQ(parse("-42"), -42);
    EXPECT_EQ(parse("0"), 0);
}

TEST(BinaryDateTime, DecodeRefusesMomentsTheClockCannotHold) {
    // Year one is refused here although hoursSince accepts it above, so the gap cannot be computed
    // by way of decode.
    EXPECT_FALSE(decode(localBit));                             // year one
    EXPECT_FALSE(decode(3'155'378'975'999'999'999 | localBit)); // the last tick of year 9999
}

TEST(BinaryDateTime, HoursSinceMeasuresTheGap) {
    const auto then = at(2024y / October / 26, 22h + 15min);
    const auto text = toText(then);
    EXPECT_EQ(hoursSince(text, then + 18h), 18.0);
    EXPECT_DOUBLE_EQ(*hoursSince(text, then + 17h + 54min), 17.9);
    // One tick short of 18 hours must stay below 18.0, so a caller comparing against a whole
    // number of hours is not let through early by rounding.
    EXPECT_LT(*hoursSince(text, then + 18h - 100ns), 18.0);
    EXPECT_EQ(hoursSince(text, then - 2h), -2.0);
    EXPECT_EQ(hoursSince(text, then), 0.0);
}

} // namespace
} // namespace engine::binary_date_time
