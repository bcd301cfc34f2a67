// The real game, headless with the bot, killed with SIGKILL at random moments of its levels, again and
// again on one data directory. After every kill the progress file passes its integrity check, the
// store opens it cleanly, and it holds every level end the game announced more than the writer's
// batch (and a commit) before the kill; the game logs no warning or error meanwhile.
// CURBSIDE_PLAY_SOAK_KILLS sets the number of kills (default 3; `make soak-store` runs 200),
// CURBSIDE_PLAY_SOAK_GAME the build of the game (default: this one's; `make soak-store` takes the
// release build, whose levels end within the kill delays), CURBSIDE_PLAY_SOAK_SLOW_FSYNC_MS a slow disk
// (every fsync of the game waits that long first). A level end waits for the commit running when it
// comes and then for its own: the time it is given is twice the slowest commit (or checkpoint) the game
// logged, or of three syncs, plus 0.1 s, when that is more than the usual 1.1 s.
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "tests/engine/store/temp_dir.h"
#include "tests/reliability/flush_ledger.h"
#include "tests/reliability/store_client_process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace reliability_test {
namespace {

using Clock = std::chrono::steady_clock;

int envNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

// The lines of the game's log that say something went wrong (a store fault says so there), and
// sanitizer reports.
std::string faultLines(const std::string& log) {
    std::string out;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        end = end == std::string::npos ? log.size() : end;
        const std::string_view line(log.data() + start, end - start);
        if (line.starts_with("[warning]") || line.starts_with("[error]") ||
            line.find("ERROR") != std::string_view::npos) {
            out.append(line).append("\n");
        }
        start = end + 1;
    }
    return out;
}

// How long before `at` the write-ahead log was last written: when the game last committed.
std::string walAge(const std::string& file, Clock::time_point at) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(file + "-wal", ec);
    if (ec) {
        return "no write-ahead log";
    }
    const auto age = std::filesystem::file_time_type::clock::now() - written - (Clock::now() - at);
    return "the write-ahead log was last written " +
           std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(age).count()) +
           " ms before the kill";
}

// The writer commits a batch 100 ms after its first write; a commit with its sync gets one more second.
constexpr auto kBatchAndCommit = std::chrono::milliseconds(1100);

// How long each of the store's commits and checkpoints took, from the game's debug lines.
std::vector<int> commitTimes(const std::string& log) {
    std::vector<int> out;
    for (std::size_t at = 0; (at = log.find("[debug] progress store: a ", at)) != std::string::npos; ++at) {
        const std::size_t took = log.find(" took ", at);
        const std::size_t end = log.find('\n', at);
        if (took != std::string::npos && took < end) {
            out.push_back(std::atoi(log.c_str() + took + 6));
        }
    }
    return out;
}

TEST(PlaySoak, EveryAnnouncedLevelEndSurvivesASigkillMidLevel) {
    const int kills = envNumber("CURBSIDE_PLAY_SOAK_KILLS", 3);
    const int maxDelayMs = envNumber("CURBSIDE_PLAY_SOAK_MAX_DELAY_MS", 8000);
    const int slowFsyncMs = envNumber("CURBSIDE_PLAY_SOAK_SLOW_FSYNC_MS", 0);
    const char* gameBuild = std::getenv("CURBSIDE_PLAY_SOAK_GAME");
    const std::string gameProgram = gameBuild ? gameBuild : "";
    std::vector<std::string> env = {"CURBSIDE_LOG=debug"};
    if (slowFsyncMs > 0) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        env.insert(env.end(),
                   {"LD_PRELOAD=" CURBSIDE_SLOW_FSYNC_LIBRARY,
                    "CURBSIDE_SLOW_FSYNC_MS=" + std::to_string(slowFsyncMs),
                    // the library loads before the sanitizer's runtime in a dev build
                    std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"});
    }
    std::vector<int> commits;
    auto window = kBatchAndCommit;
    Clock::duration oldestMissing{}; // the oldest level end not yet in the file at a kill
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
             .gameProgram = gameProgram,
             .env = env});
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
        const std::string lastCommit = walAge(file, killed);
        const std::string faults = faultLines(game.errors());
        EXPECT_EQ(faults, "") << "the game logged a fault";
        const std::vector<int> times = commitTimes(game.errors());
        commits.insert(commits.end(), times.begin(), times.end());
        // A commit that checkpoints the log syncs the log, the file and the log again; this round's last
        // commits are not logged (the kill came first).
        int slowest = 3 * slowFsyncMs;
        for (const int ms : commits) {
            slowest = std::max(slowest, ms);
        }
        window = std::max(kBatchAndCommit, std::chrono::milliseconds(2 * slowest + 100));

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
            if (killed - at >= window) {
                due = std::max(due, n + 1);
            }
        }
        levelEnds += static_cast<int>(ends.size());
        for (const auto& [n, at] : ends) {
            if (n + 1 > stored) {
                oldestMissing = std::max(oldestMissing, killed - at);
            }
        }
        if (!ends.empty() && killed - ends.back().second < window) {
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
        EXPECT_GE(stored, due) << "a level end announced before the kill is lost:" << story << " "
                               << lastCommit;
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
    std::sort(commits.begin(), commits.end());
    std::printf("play soak: %d kills survived, %d level ends announced and kept, %d kills within %lld ms "
                "after a level end (%d of them behind it by that level), reached level %d, %.1f s\n",
                kills, levelEnds, killsJustAfterAnEnd, static_cast<long long>(window.count()),
                behindByTheBatch, level, std::chrono::duration<double>(Clock::now() - began).count());
    std::printf(
        "play soak: the oldest level end not yet in the file at a kill was announced %lld ms before it\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(oldestMissing).count()));
    if (!commits.empty()) {
        std::printf("play soak: fsync slowed by %d ms; %zu commits and checkpoints logged, median %d ms, "
                    "slowest %d ms\n",
                    slowFsyncMs, commits.size(), commits[commits.size() / 2], commits.back());
    }
}

} // namespace
} // namespace reliability_test
