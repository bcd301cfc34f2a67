#include "bot/AutoplayRun.h"
#include "engine/store/pref_store.h"
#include "garage/VIPCommandLine.h"
#include "tests/engine/scoped_services.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(CURBSIDE_SOURCE_DIR);

/// A fresh data directory, removed afterwards; the process store is put back too.
class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("curbside-autoplay-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    AutoplayOptions options(int first, int last, std::uint64_t seed) const {
        AutoplayOptions o;
        o.firstLevel = first;
        o.lastLevel = last;
        o.seed = seed;
        o.dataDir = dir_ / "data";
        o.contentDir = kSourceRoot;
        o.reportPath = dir_ / "report.json";
        return o;
    }
    nlohmann::json report() const {
        std::ifstream in(dir_ / "report.json");
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }
    /// The store as the data directory holds it after the run.
    int stored(const char* key) const {
        auto store = engine::PrefStore::open(dir_ / "data");
        return store->getInt(key);
    }

    std::filesystem::path dir_;

private:
    engine::test::ScopedServices services_;
};

// The bot plays levels 1 to 12 with a fixed seed: each completes within its attempts, and the saved
// progress is what the report's attempts add up to.
TEST_F(AutoplayTest, PlaysLevelsOneToTwelve) {
    const int status = runAutoplay(options(1, 12, 7));
    const nlohmann::json r = report();
    ASSERT_TRUE(r.is_object());
    ASSERT_EQ(status, 0) << r.dump(1);
    EXPECT_EQ(r["seed"], 7);
    std::map<int, int> completedAt, tries;
    int cash = 0;
    for (const auto& a : r["attempts"]) {
        const int level = a["level"];
        tries[level] += 1;
        cash += a["cash"].get<int>();
        EXPECT_EQ(a["cash"].get<int>(), a["fares"].get<int>() + a["reward"].get<int>());
        EXPECT_GT(a["frames"].get<int>(), 0);
        if (a["result"] == "completed") {
            EXPECT_EQ(a["delivered"], a["passengers"]) << "level " << level;
            EXPECT_GE(a["fares"].get<int>(), 20 * a["delivered"].get<int>());
            completedAt[level] += 1;
        } else {
            EXPECT_EQ(a["result"], "crashed") << "level " << level;
            EXPECT_FALSE(a["crashes"].empty());
        }
        // Retries point at a crossing worth a look.
        std::printf("level %d attempt %d: %s%s%s\n", level, tries[level],
                    a["result"].get<std::string>().c_str(),
                    a["crossing"].is_null() ? "" : (" at crossing " + a["crossing"].dump()).c_str(),
                    a["secondChance"].get<bool>() ? " (second chance used)" : "");
    }
    for (int level = 1; level <= 12; ++level) {
        EXPECT_EQ(completedAt[level], 1) << "level " << level;
        EXPECT_LE(tries[level], 5) << "level " << level;
    }
    EXPECT_EQ(stored("CurrentLevel"), 13);
    EXPECT_EQ(stored("Cash"), cash);
    EXPECT_EQ(stored("GamesPlayed"), static_cast<int>(r["attempts"].size()));
}

// The person's model plays levels 1 to 3 with seed 1 and completes each at the first try.
TEST_F(AutoplayTest, PersonsModelPlaysLevelsOneToThree) {
    AutoplayOptions o = options(1, 3, 1);
    o.player = AutoPlayer::Player::Human;
    const int status = runAutoplay(o);
    const nlohmann::json r = report();
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["player"], "human");
    ASSERT_EQ(status, 0) << r.dump(1);
    std::map<int, int> tries;
    for (const auto& a : r["attempts"]) {
        tries[a["level"].get<int>()] += 1;
        for (const auto& crash : a["crashes"]) {
            // What hit the taxi, and how long the person could have seen it (-1: never).
            EXPECT_FALSE(crash["lane"].get<std::string>().empty()) << crash.dump();
            const double inSight = crash["inSight"].get<double>();
            EXPECT_TRUE(inSight == -1 || (inSight >= 0 && inSight <= a["seconds"].get<double>()))
                << crash.dump();
        }
        std::printf("level %d: %s%s\n", a["level"].get<int>(), a["result"].get<std::string>().c_str(),
                    a["crashes"].empty() ? "" : (" " + a["crashes"].dump()).c_str());
    }
    for (int level = 1; level <= 3; ++level) {
        EXPECT_EQ(tries[level], 1) << "level " << level;
    }
    EXPECT_EQ(r["attempts"].back()["result"], "completed");
    EXPECT_EQ(stored("CurrentLevel"), 4);
}

// A seed replays exactly, for either player: the same attempts, frames and money, and the same saved
// progress.
TEST_F(AutoplayTest, SameSeedSameRun) {
    for (const auto player : {AutoPlayer::Player::Perfect, AutoPlayer::Player::Human}) {
        std::string first;
        std::map<std::string, int> firstStore;
        for (int run = 0; run < 2; ++run) {
            std::filesystem::remove_all(dir_ / "data");
            AutoplayOptions o = options(3, 3, 5);
            o.player = player;
            const int status = runAutoplay(o);
            if (player == AutoPlayer::Player::Perfect) {
                ASSERT_EQ(status, 0);
            }
            nlohmann::json replayed = report();
            for (auto& attempt : replayed["attempts"]) {
                EXPECT_GT(attempt["rssKb"].get<long>(), 0);
                attempt.erase("rssKb"); // the process's memory, not the run's
            }
            const std::string text = replayed.dump();
            std::map<std::string, int> saved;
            for (const char* key :
                 {"CurrentLevel", "Cash", "GamesPlayed", "NormalLocationCount", "inspireTextIndex"}) {
                saved[key] = stored(key);
            }
            if (run == 0) {
                first = text;
                firstStore = saved;
            } else {
                EXPECT_EQ(text, first) << playerName(player);
                EXPECT_EQ(saved, firstStore) << playerName(player);
            }
        }
    }
}

// A membership begun at the first frame covers the level with its announcement and its gift: the bot
// collects the gift and closes the announcement as a player would, then plays the level.
TEST_F(AutoplayTest, MembershipPanelsAtTheStartAreClosedAndTheLevelPlayed) {
    ASSERT_TRUE(VIPCommandLine::parse("start"));
    const int status = runAutoplay(options(1, 1, 7));
    VIPCommandLine::requested = VIPCommandLine::Action::None;
    const nlohmann::json r = report();
    ASSERT_TRUE(r.is_object());
    ASSERT_EQ(status, 0) << r.dump(1);
    ASSERT_FALSE(r["attempts"].empty());
    EXPECT_EQ(r["attempts"].back()["result"], "completed") << r.dump(1);
    EXPECT_EQ(stored("VIP"), 1);
    int fares = 0;
    for (const auto& a : r["attempts"]) {
        fares += a["cash"].get<int>();
    }
    EXPECT_EQ(stored("Cash"), fares + 250) << "the gift is collected once";
}

} // namespace
