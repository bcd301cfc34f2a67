/*
 * Checks that WriteSysStringNow and HoursSinceSysString agree through the "sysString" preference,
 * and that unusable content yields an empty result.
 */
#include "platform/SysString.h"

#include "engine/core/binary_date_time.h"
#include "engine/store/pref_store.h"
#include "tests/engine/scoped_services.h"

#include <gtest/gtest.h>

namespace {

// Gives the test its own in-memory store and puts the previous one back afterwards.
class SysStringTest : public testing::Test {
private:
    engine::test::ScopedServices services_;
};

TEST_F(SysStringTest, WrittenNowReadsAsNoHoursAgo) {
    WriteSysStringNow();
    const std::string text = engine::prefs().getString("sysString");
    EXPECT_EQ(text.front(), '-');
    const auto hours = HoursSinceSysString();
    ASSERT_TRUE(hours);
    EXPECT_GE(*hours, 0.0);
    // 0.01 hours leaves 36 seconds for a slow run.
    EXPECT_LT(*hours, 0.01);
}

TEST_F(SysStringTest, ReadsAnOlderMoment) {
    using namespace std::chrono;
    // The extra minute keeps the result above 18.0 despite rounding; 18 h 1 min is about 18.02,
    // well below 18.1.
    engine::prefs().setString("sysString",
                              engine::binary_date_time::toText(system_clock::now() - 18h - 1min));
    const auto hours = HoursSinceSysString();
    ASSERT_TRUE(hours);
    EXPECT_GE(*hours, 18.0);
    EXPECT_LT(*hours, 18.1);
}

TEST_F(SysStringTest, EmptyOrGarbageGivesNothing) {
    EXPECT_FALSE(HoursSinceSysString());
    engine::prefs().setString("sysString", "yesterday");
    EXPECT_FALSE(HoursSinceSysString());
    // A value of the wrong type under the same key must also give nothing.
    engine::prefs().setInt("sysString", 5);
    EXPECT_FALSE(HoursSinceSysString());
}

} // namespace
