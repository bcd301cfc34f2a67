/*
 * Checks the frame statistics: the percentile rule alone, then a run of frames written to JSON and
 * read back, then a write that cannot succeed. Phase times go in as seconds and come out as
 * milliseconds, while start times stay in seconds.
 */
#include "engine/debug/frame_stats.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

// The rank is share times count, rounded up, from the smallest value: 0.5 of 5 gives 2.5, so rank
// 3. A share of 0 still takes the smallest, and an empty list gives 0.
TEST(FrameStatsTest, PercentileByNearestRank) {
    struct Case {
        std::vector<double> values;
        double share, expected;
    };
    const Case cases[] = {
        {{}, 0.5, 0},
        {{7}, 0.99, 7},
        {{5, 1, 4, 2, 3}, 0.5, 3},
        {{5, 1, 4, 2, 3}, 1.0, 5},
        {{5, 1, 4, 2, 3}, 0.0, 1},
        // 99th of 200: rank 198, so the two slowest frames lie above it.
        {[] {
             std::vector<double> v(200, 1.0);
             v[10] = 50;
             v[20] = 40;
             v[30] = 30;
             return v;
         }(),
         0.99, 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(percentile(c.values, c.share), c.expected) << c.values.size() << " values at " << c.share;
    }
}

TEST(FrameStatsTest, WritesPhasesApartWithTheirSummary) {
    FrameStats stats;
    for (int i = 1; i <= 100; ++i) {
        // Draw grows by 0.02 ms a frame, so rank 50 is 1.0 ms. The 50 ms present is frame 100
        // alone, above rank 99, and makes the longest total 1 + 0.5 + 2 + 50 = 53.5 ms, without
        // the interval.
        stats.add({.update = 0.001,
                   .physics = 0.0005,
                   .draw = 0.002 * i / 100.0,
                   .present = i == 100 ? 0.05 : 0.0,
                   .interval = i == 1 ? 0.0 : 0.016,
                   .start = 10.0 + 0.016 * i,
                   .sceneLoad = i == 40});
    }
    const auto path = std::filesystem::temp_directory_path() / "curbside_frame_stats_test.json";
    std::string error;
    ASSERT_TRUE(stats.write(path, "software", error)) << error;
    const nlohmann::json j = nlohmann::json::parse(std::ifstream(path));
    std::filesystem::remove(path);
    EXPECT_EQ(j["renderer"], "software");
    EXPECT_EQ(j["frames"], 100);
    EXPECT_EQ(j["ms"]["draw"].size(), 100u);
    EXPECT_DOUBLE_EQ(j["ms"]["physics"][3].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(j["summary"]["draw"]["p50"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(j["summary"]["draw"]["max"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(j["summary"]["present"]["p99"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(j["summary"]["total"]["max"].get<double>(), 53.5);
    EXPECT_DOUBLE_EQ(j["summary"]["update"]["p50"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(j["summary"]["interval"]["max"].get<double>(), 16.0);
    // Index 39 is i = 40: 10 + 0.016 * 40 = 10.64.
    EXPECT_DOUBLE_EQ(j["start"][39].get<double>(), 10.64);
    EXPECT_EQ(j["sceneLoads"], nlohmann::json::array({39}));
}

TEST(FrameStatsTest, UnwritablePathIsReportedWithTheReason) {
    FrameStats stats;
    std::string error;
    EXPECT_FALSE(stats.write("/nonexistent-folder/stats.json", "software", error));
    EXPECT_EQ(error, "No such file or directory");
}
