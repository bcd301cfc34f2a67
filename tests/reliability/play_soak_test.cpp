// The real game, headless with the bot, killed with SIGKILL at random moments of its levels, again and
// again on one data directory. After every kill the progress file passes its integrity check, the
// store opens it cleanly, and it holds every level end the game announced more than the writer's
// batch (and a commit) before the kill. CURBSIDE_PLAY_SOAK_KILLS sets the number of kills (default 3;
// `make soak-store` runs 200), CURBSIDE_PLAY_SOAK_GAME the build of the game (default: this one's;
// `make soak-store` takes the release build, whose levels end within the kill delays).
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "tests/engine/store/temp_dir.h"
#include "tests/reliability/flush_ledger.h"
#include "tests/reliability/store_client_process.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace reliability_test {
namespace {

using Clock = std::chrono::steady_clock;

int envNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

// The writer commits a batch 100 ms after its first write; a commit with its sync gets one more second.
constexpr auto kBatchAndCommit = std::chrono::milliseconds(1100);

TEST(PlaySoak, EveryAnnouncedLevelEndSurvivesASigkillMidLevel) {
    const int kills = envNumber("CURBSIDE_PLAY_SOAK_KILLS", 3);
    const int maxDelayMs = envNumber("CURBSIDE_PLAY_SOAK_MAX_DELAY_MS", 8000);
    const char* gameBuild = std::getenv("CURBSIDE_PLAY_SOAK_GAME");
    const std::string gameProgram = gameBuild ? gameBuild : "";
    engine::test::TempDir dir;
    const std::string file = (dir.path() / "progress.db").string();
    std::mt19937 random(20261225);
    int level = 1;
    int levelEnds = 0;
    int killsJustAfterAnEnd = 0;
    int behindByTheBatch = 0;
    const auto began = Clock::now();
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", level " + std::to_string(level));
        StoreClientProcess game(
            {.args = {"--headless", "--autoplay", "--levels", std::to_string(level) + "-100000", "--seed",
                      std::to_string(random()), "--data-dir", dir.path().string()},
             .game = true,
             .gameProgram = gameProgram});
        ASSERT_TRUE(game.started());
        // Level ends as announced on stdout, with the moment each line arrived.
        std::vector<std::pair<int, Clock::time_point>> ends;
        const auto killAt =
            Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution(200, maxDelayMs)(random));
        std::size_t seen = 0;
        while (Clock::now() < killAt) {
            game.pump(std::min(killAt, Clock::now() + std::chrono::milliseconds(5)));
            const auto lines = game.lines();
            for (; seen < lines.size(); ++seen) {
                int n = 0;
                if (std::sscanf(lines[seen].c_str(), "curbside: level %d completed", &n) == 1) {
                    ends.emplace_back(n, Clock::now());
                }
            }
        }
        const auto killed = Clock::now();
        game.killNow();
        EXPECT_EQ(game.errors().find("ERROR"), std::string::npos) << game.errors();

        std::string integrity;
        const auto contents = FlushLedger::readFile(file, integrity);
        ASSERT_TRUE(contents) << "the file cannot be read";
        ASSERT_EQ(integrity, "ok");
        const auto it = contents->find("CurrentLevel");
        ASSERT_NE(it, contents->end());
        const int stored = std::get<int>(it->second);
        int due = level; // every level end announced long enough before the kill
        int announced = level - 1;
        for (const auto& [n, at] : ends) {
            announced = std::max(announced, n);
            if (killed - at >= kBatchAndCommit) {
                due = std::max(due, n + 1);
            }
        }
        levelEnds += static_cast<int>(ends.size());
        if (!ends.empty() && killed - ends.back().second < kBatchAndCommit) {
            ++killsJustAfterAnEnd;
            behindByTheBatch += stored < announced + 1 ? 1 : 0;
        }
        std::string story;
        for (const auto& [n, at] : ends) {
            story +=
                " level " + std::to_string(n) + " ended " +
                std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(killed - at).count()) +
                " ms before the kill;";
        }
        EXPECT_GE(stored, due) << "a level end announced before the kill is lost:" << story << "\n"
                               << game.errors();
        EXPECT_LE(stored, announced + 2) << "more level ends than the game announced";
        {
            engine::log::Capture logs;
            auto store = engine::PrefStore::open(dir.path());
            EXPECT_TRUE(store->persistent());
            EXPECT_EQ(store->getInt("CurrentLevel"), stored);
            EXPECT_EQ(logs.text(), "");
        }
        if (HasFailure()) {
            return;
        }
        level = stored;
    }
    std::printf("play soak: %d kills survived, %d level ends announced and kept, %d kills within %lld ms "
                "after a level end (%d of them behind it by that level), reached level %d, %.1f s\n",
                kills, levelEnds, killsJustAfterAnEnd, static_cast<long long>(kBatchAndCommit.count()),
                behindByTheBatch, level, std::chrono::duration<double>(Clock::now() - began).count());
}

} // namespace
} // namespace reliability_test
