// The long bot run behind `make autoplay-long`: every level of a range with a few seeds, each level on a
// fresh store, summed up in a Markdown file. Skipped unless CURBSIDE_AUTOPLAY_LONG names the range.
#include "core/AutoplayRun.h"
#include "core/GameSetup.h"
#include "engine/services/native_host.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "level/content/LevelContent.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(CURBSIDE_SOURCE_DIR);

std::vector<std::uint64_t> seedsFrom(const char* text) {
    std::vector<std::uint64_t> seeds;
    std::stringstream in(text ? text : "1,2,3");
    for (std::string item; std::getline(in, item, ',');) {
        seeds.push_back(std::strtoull(item.c_str(), nullptr, 10));
    }
    return seeds;
}

TEST(AutoplayLong, LevelsWithSeveralSeeds) {
    const char* range = std::getenv("CURBSIDE_AUTOPLAY_LONG");
    if (!range) {
        GTEST_SKIP() << "set CURBSIDE_AUTOPLAY_LONG=A-B (make autoplay-long)";
    }
    int first = 1, last = 1;
    ASSERT_EQ(std::sscanf(range, "%d-%d", &first, &last), 2) << range;
    const auto seeds = seedsFrom(std::getenv("CURBSIDE_AUTOPLAY_SEEDS"));
    auto previousHost = engine::installNativeHost(std::make_unique<engine::ScriptedHost>());
    ContentErrors errors;
    const GameData data = GameData::load(kSourceRoot, errors);
    ASSERT_TRUE(data.content && errors.empty());

    struct LevelSummary {
        int completed = 0, attempts = 0, crashes = 0, secondChances = 0;
        double seconds = 0;
        std::map<std::string, int> crossings;
        std::vector<std::string> stuck;
    };
    std::map<int, LevelSummary> levels;
    std::map<std::string, int> byKind;
    std::map<std::string, int> byCrossing;
    for (int level = first; level <= last; ++level) {
        for (const std::uint64_t seed : seeds) {
            auto previous = engine::installPrefs(engine::PrefStore::inMemory());
            AutoplayOptions options;
            options.firstLevel = options.lastLevel = level;
            options.seed = seed;
            const AutoplayReport report = playLevels(options, data);
            engine::installPrefs(std::move(previous));
            LevelSummary& s = levels[level];
            s.completed += report.completed ? 1 : 0;
            for (const AutoplayAttempt& a : report.attempts) {
                s.attempts += 1;
                s.seconds += a.seconds;
                s.secondChances += a.secondChance ? 1 : 0;
                for (std::size_t i = 0; i < a.crashes.size(); ++i) {
                    const std::string name =
                        a.crashes[i] ? "template " + std::to_string(*a.crashes[i]) : a.crashKinds[i];
                    s.crashes += 1;
                    s.crossings[name] += 1;
                    const std::string kind = a.crashKinds[i].empty() ? "unknown" : a.crashKinds[i];
                    byKind[a.crashes[i] ? kind : "own: " + kind] += 1;
                    byCrossing[name] += 1;
                }
            }
            std::printf("level %d seed %llu: %s in %zu attempt(s)\n", level,
                        static_cast<unsigned long long>(seed),
                        report.completed ? "completed" : "NOT completed", report.attempts.size());
            for (const AutoplayAttempt& a : report.attempts) {
                std::printf("  %s%s, %.0f s\n", a.result.c_str(),
                            a.crossingKind.empty() ? "" : (" at " + a.crossingKind).c_str(), a.seconds);
                if (a.result == "stuck") {
                    std::printf("  stuck: %s\n", a.note.c_str());
                    s.stuck.push_back("seed " + std::to_string(seed) + ": " + a.note);
                }
            }
            std::fflush(stdout);
        }
    }
    engine::installNativeHost(std::move(previousHost));

    std::ostringstream md;
    md << "# Autoplay\n\n"
       << "The bot (core/AutoPlayer) plays each level on a fresh store, up to 5 attempts, with seeds";
    for (const std::uint64_t seed : seeds) {
        md << ' ' << seed;
    }
    md << ". Produced by `make autoplay-long` (levels " << first << " to " << last << ").\n\n"
       << "## Per level\n\n| level | completed | attempts | crashes | second chances | sim. seconds | crash "
          "crossings |\n"
       << "|---|---|---|---|---|---|---|\n";
    int completedRuns = 0, runs = 0;
    for (const auto& [level, s] : levels) {
        std::string where;
        for (const auto& [name, count] : s.crossings) {
            where += (where.empty() ? "" : ", ") + name + " ×" + std::to_string(count);
        }
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.0f", s.seconds);
        md << "| " << level << " | " << s.completed << "/" << seeds.size() << " | " << s.attempts << " | "
           << s.crashes << " | " << s.secondChances << " | " << seconds << " | " << where << " |\n";
        completedRuns += s.completed;
        runs += static_cast<int>(seeds.size());
    }
    md << "\n"
       << completedRuns << " of " << runs << " level runs completed.\n\n## Crashes per crossing kind\n\n"
       << "| kind | crashes |\n|---|---|\n";
    for (const auto& [kind, count] : byKind) {
        md << "| " << kind << " | " << count << " |\n";
    }
    md << "\n## Stuck attempts (no crash, no finish within 600 simulated seconds)\n\n";
    for (const auto& [level, s] : levels) {
        for (const std::string& line : s.stuck) {
            md << "- level " << level << ", " << line << "\n";
        }
    }
    md << "\n## Crashes per crossing\n\n| crossing | crashes |\n|---|---|\n";
    for (const auto& [name, count] : byCrossing) {
        md << "| " << name << " | " << count << " |\n";
    }
    std::fputs(md.str().c_str(), stdout);
    if (const char* path = std::getenv("CURBSIDE_AUTOPLAY_SUMMARY")) {
        // The written notes after the tables ("## Levels looked at" on) are kept.
        std::string notes;
        {
            std::ifstream in(path);
            const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (const auto at = old.find("\n## Levels looked at"); at != std::string::npos) {
                notes = old.substr(at);
            }
        }
        std::ofstream(path) << md.str() << notes;
    }
    EXPECT_GT(completedRuns, 0);
}

} // namespace
