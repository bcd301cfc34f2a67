// The long bot run behind `make autoplay-long`: every level of a range with a few seeds, each level on a
// fresh store, played by the perfect player (up to 5 attempts) and by a person's model (the first
// attempt only), summed up side by side in a Markdown file. Skipped unless CURBSIDE_AUTOPLAY_LONG names
// the range.
#include "bot/AutoplayRun.h"
#include "core/GameSetup.h"
#include "engine/services/native_host.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "level/content/LevelContent.h"
#include "tests/engine/scoped_services.h"

#include <chrono>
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

// Splits a comma-separated list, so "1,2,3" gives three seeds. The fallback is used only when
// `text` is null: a variable that is set but empty gives no seeds at all. An item that is no
// number becomes 0.
std::vector<std::uint64_t> seedsFrom(const char* text, const char* otherwise) {
    std::vector<std::uint64_t> seeds;
    std::stringstream in(text ? text : otherwise);
    for (std::string item; std::getline(in, item, ',');) {
        seeds.push_back(std::strtoull(item.c_str(), nullptr, 10));
    }
    return seeds;
}

/// A crash as the tables name it: "template 4" or a road's own crossing.
std::string crossingName(const AutoplayCrash& crash) {
    return crash.crossing ? "template " + std::to_string(*crash.crossing) : crash.kind;
}

// Rounds to `digits` decimals, so 66.67 with 0 digits gives "67". snprintf cuts off what does not
// fit the buffer and still ends the string.
std::string fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Sums for one level over all seeds. `completed` counts seeds, at most one each, while the other
// numbers add up over every attempt, so `attempts` can be well above the number of seeds.
struct PerfectLevel {
    int completed = 0, attempts = 0, crashes = 0, secondChances = 0;
    double seconds = 0;
    std::map<std::string, int> crossings;
    std::vector<std::string> stuck;
};

// Counts for one level with one attempt per seed, so `clean` is at most `completed` and
// `completed` at most `runs`.
struct HumanLevel {
    int completed = 0, clean = 0, runs = 0;
    /// What ended or interrupted each first attempt that crashed.
    std::vector<std::string> crashes;
};

TEST(AutoplayLong, LevelsWithSeveralSeeds) {
    const char* range = std::getenv("CURBSIDE_AUTOPLAY_LONG");
    if (!range) {
        GTEST_SKIP() << "set CURBSIDE_AUTOPLAY_LONG=A-B (make autoplay-long)";
    }
    int first = 1, last = 1;
    // Both numbers are required: "7" alone converts one value and fails here. A reversed range
    // such as "4-2" gets past this line, but no level is played and the last expectation fails.
    ASSERT_EQ(std::sscanf(range, "%d-%d", &first, &last), 2) << range;
    const auto seeds = seedsFrom(std::getenv("CURBSIDE_AUTOPLAY_SEEDS"), "1,2,3");
    const auto humanSeeds = seedsFrom(std::getenv("CURBSIDE_AUTOPLAY_HUMAN_SEEDS"), "1,2,3,4,5");
    engine::test::ScopedServices services;
    services.use(std::make_unique<engine::ScriptedHost>());
    ContentErrors errors;
    const GameData data = GameData::load(kSourceRoot, errors);
    ASSERT_TRUE(data.content && errors.empty());

    auto play = [&](int level, std::uint64_t seed, AutoPlayer::Player player) {
        // Every level and seed gets its own empty store, so progress or cash from one run cannot
        // change the next and each row can be reproduced by itself.
        services.use(engine::PrefStore::inMemory());
        AutoplayOptions options;
        options.firstLevel = options.lastLevel = level;
        options.seed = seed;
        options.player = player;
        options.maxAttempts = player == AutoPlayer::Player::Human ? 1 : 5;
        const AutoplayReport report = playLevels(options, data);
        std::printf("level %d seed %llu %s: %s in %zu attempt(s)\n", level,
                    static_cast<unsigned long long>(seed), playerName(player),
                    report.completed ? "completed" : "NOT completed", report.attempts.size());
        for (const AutoplayAttempt& a : report.attempts) {
            std::printf("  %s%s, %.0f s\n", a.result.c_str(),
                        a.crossingKind.empty() ? "" : (" at " + a.crossingKind).c_str(), a.seconds);
        }
        // Flushed after each run so that progress can be followed during a long run even when
        // stdout goes to a file or a pipe.
        std::fflush(stdout);
        return report;
    };
    using Clock = std::chrono::steady_clock;
    std::map<int, PerfectLevel> perfect;
    std::map<int, HumanLevel> human;
    // `byKind` and `humanByKind` use the same keys, which lets the report join them into one
    // table. `byCrossing` is keyed by crossing name and holds the perfect player's crashes only.
    std::map<std::string, int> byKind, humanByKind, byCrossing;
    double perfectWall = 0, humanWall = 0;
    for (int level = first; level <= last; ++level) {
        auto begin = Clock::now();
        for (const std::uint64_t seed : seeds) {
            const AutoplayReport report = play(level, seed, AutoPlayer::Player::Perfect);
            // The entry is created on the first seed. The report walks this map, so a level played
            // with no perfect seeds gets no row.
            PerfectLevel& s = perfect[level];
            // Added once per seed, whichever attempt got through: a level finished on the third
            // attempt adds 1 here and 3 to `attempts`.
            s.completed += report.completed ? 1 : 0;
            for (const AutoplayAttempt& a : report.attempts) {
                s.attempts += 1;
                s.seconds += a.seconds;
                s.secondChances += a.secondChance ? 1 : 0;
                for (const AutoplayCrash& crash : a.crashes) {
                    s.crashes += 1;
                    s.crossings[crossingName(crash)] += 1;
                    const std::string kind = crash.kind.empty() ? "unknown" : crash.kind;
                    // A crash at a crossing without a template number is kept apart by the "own: "
                    // prefix. With no kind given either, its key is "own: unknown".
                    byKind[crash.crossing ? kind : "own: " + kind] += 1;
                    byCrossing[crossingName(crash)] += 1;
                }
                if (a.result == "stuck") {
                    s.stuck.push_back("seed " + std::to_string(seed) + ": " + a.note);
                }
            }
        }
        // Wall time is taken separately for each player: the clock is read after the perfect
        // player's seeds and restarted before the human ones.
        perfectWall += std::chrono::duration<double>(Clock::now() - begin).count();
        begin = Clock::now();
        for (const std::uint64_t seed : humanSeeds) {
            const AutoplayReport report = play(level, seed, AutoPlayer::Player::Human);
            HumanLevel& s = human[level];
            // Counted before the check for attempts, so a run that reports none still weighs
            // against the completion rate.
            s.runs += 1;
            if (report.attempts.empty()) {
                continue;
            }
            const AutoplayAttempt& a = report.attempts.front();
            s.completed += a.result == "completed" ? 1 : 0;
            // Clean needs both a finish and no crash. An attempt that crashed and went on by the
            // second chance to finish adds to `completed` but not here.
            s.clean += a.result == "completed" && a.crashes.empty() ? 1 : 0;
            if (!a.crashes.empty()) {
                // Only the first crash of the attempt is tallied, so this player adds at most one
                // per seed, whereas every crash of the perfect player is counted. The two columns
                // of the kinds table are therefore not on the same scale.
                const AutoplayCrash& crash = a.crashes.front();
                const std::string kind = crash.kind.empty() ? "unknown" : crash.kind;
                humanByKind[crash.crossing ? kind : "own: " + kind] += 1;
                s.crashes.push_back(
                    "seed " + std::to_string(seed) + ": " + kind + " (" + crossingName(crash) + "), " +
                    crash.lane + ", " +
                    (crash.inSight < 0 ? "never in sight" : "in sight " + fixed(crash.inSight, 1) + " s"));
            }
        }
        humanWall += std::chrono::duration<double>(Clock::now() - begin).count();
    }

    // The report is built in memory first because the same text goes to stdout and, on request,
    // into a file.
    std::ostringstream md;
    md << "# Autoplay\n\n"
       << "Reproduce: `make autoplay-long` (release build; levels " << first << " to " << last
       << ", `AUTOPLAY_LEVELS`, `AUTOPLAY_SEEDS`, `AUTOPLAY_HUMAN_SEEDS`).\n\n"
       << "Each level is played on a fresh store by two players. The perfect player (`--player perfect`, "
          "bot/AutoPlayer) sees every vehicle at once and acts at once; it has up to 5 attempts, with seeds";
    for (const std::uint64_t seed : seeds) {
        md << ' ' << seed;
    }
    md << ". The person's model (`--player human`) sees only what the screen shows, acts on what it saw "
          "0.25 s before, changes between hold and release at most every 0.2 s and is off by up to 0.1 s "
          "on each change; its first attempt only, with seeds";
    for (const std::uint64_t seed : humanSeeds) {
        md << ' ' << seed;
    }
    md << " (an attempt taken on by the second chance counts as completed; \"clean\" ones had no crash)."
       << "\n\n## Per level\n\n"
       << "| level | perfect: completed | attempts | crashes | second chances | sim. seconds | crash "
          "crossings "
          "| human: first attempt completed | clean | what the person's model crashed into |\n"
       << "|---|---|---|---|---|---|---|---|---|---|\n";
    int completedRuns = 0, runs = 0, humanCompleted = 0, humanClean = 0, humanRuns = 0;
    std::vector<std::string> shortfalls;
    int met = 0, metClean = 0;
    // The map is ordered by level, so the rows and the shortfalls below come out in ascending
    // order.
    for (const auto& [level, s] : perfect) {
        std::string where;
        for (const auto& [name, count] : s.crossings) {
            where += (where.empty() ? "" : ", ") + name + " ×" + std::to_string(count);
        }
        // Indexing creates an empty entry if no human seeds were played; the row then shows 0/0.
        const HumanLevel& h = human[level];
        std::string crashes;
        for (const std::string& line : h.crashes) {
            crashes += (crashes.empty() ? "" : "; ") + line;
        }
        md << "| " << level << " | " << s.completed << "/" << seeds.size() << " | " << s.attempts << " | "
           << s.crashes << " | " << s.secondChances << " | " << fixed(s.seconds, 0) << " | " << where << " | "
           << h.completed << "/" << h.runs << " | " << h.clean << "/" << h.runs << " | " << crashes << " |\n";
        completedRuns += s.completed;
        runs += static_cast<int>(seeds.size());
        humanCompleted += h.completed;
        humanClean += h.clean;
        humanRuns += h.runs;
        // Without runs the rate is set to 0, so the level counts as short of its target. Dividing
        // 0 by 0 would give NaN, which compares false both ways and would leave the level neither
        // met nor listed.
        const double rate = h.runs > 0 ? static_cast<double>(h.completed) / h.runs : 0;
        const double cleanRate = h.runs > 0 ? static_cast<double>(h.clean) / h.runs : 0;
        // With five human seeds, level 10 needs 5 of 5, since 4 of 5 is 0.8 and below 0.9, while
        // level 11 gets by with 3 of 5.
        const double target = level <= 10 ? 0.9 : 0.6;
        met += rate >= target ? 1 : 0;
        metClean += cleanRate >= target ? 1 : 0;
        // Only the completion rate decides whether a level is listed; the clean rate is printed
        // for information. The extra remark is strict: 1 of 5 gets "below 40 %", 2 of 5 does not.
        if (rate < target) {
            shortfalls.push_back("level " + std::to_string(level) + ": " + fixed(rate * 100, 0) +
                                 " % completed, " + fixed(cleanRate * 100, 0) + " % clean (target " +
                                 fixed(target * 100, 0) + " %)" + (rate < 0.4 ? ", below 40 %" : ""));
        }
    }
    md << "\nPerfect player: " << completedRuns << " of " << runs << " level runs completed, "
       << fixed(perfectWall, 0) << " s wall time. Person's model: " << humanCompleted << " of " << humanRuns
       << " first attempts completed, " << humanClean << " clean, " << fixed(humanWall, 0)
       << " s wall time.\n\n## Person's model against the targets\n\n"
       << "Targets: at least 90 % of the first attempts of each of levels 1 to 10 and at least 60 % of each "
          "later level complete; none below 40 %. "
       << met << " of " << perfect.size() << " levels meet them (" << metClean
       << " without the second chance). Levels short of them:\n\n";
    for (const std::string& line : shortfalls) {
        md << "- " << line << "\n";
    }
    if (shortfalls.empty()) {
        md << "- none\n";
    }
    md << "\n## Crashes per crossing kind\n\n| kind | perfect | human (first crash of a first attempt) |\n"
       << "|---|---|---|\n";
    // Joins the two tallies by kind. A new entry starts with both counts at zero, so a kind that
    // only one player crashed into shows 0 for the other.
    std::map<std::string, std::pair<int, int>> kinds;
    for (const auto& [kind, count] : byKind) {
        kinds[kind].first = count;
    }
    for (const auto& [kind, count] : humanByKind) {
        kinds[kind].second = count;
    }
    for (const auto& [kind, counts] : kinds) {
        md << "| " << kind << " | " << counts.first << " | " << counts.second << " |\n";
    }
    md << "\n## Stuck attempts of the perfect player (no crash, no finish within 600 simulated seconds)\n\n";
    for (const auto& [level, s] : perfect) {
        for (const std::string& line : s.stuck) {
            md << "- level " << level << ", " << line << "\n";
        }
    }
    md << "\n## Crashes of the perfect player per crossing\n\n| crossing | crashes |\n|---|---|\n";
    for (const auto& [name, count] : byCrossing) {
        md << "| " << name << " | " << count << " |\n";
    }
    // Printed before the file is touched, so the report is on stdout even if the summary cannot be
    // written.
    std::fputs(md.str().c_str(), stdout);
    if (const char* path = std::getenv("CURBSIDE_AUTOPLAY_SUMMARY")) {
        // The written notes after the tables ("## Levels looked at" on) are kept.
        std::string notes;
        {
            // The old file has to be read before the output stream below opens, because opening it
            // for writing empties it. A file that does not exist yet reads as empty and gives no
            // notes.
            std::ifstream in(path);
            const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The leading newline ties the match to the start of a line and is kept in `notes`, so
            // the heading stays on its own line after the new tables.
            if (const auto at = old.find("\n## Levels looked at"); at != std::string::npos) {
                notes = old.substr(at);
            }
        }
        std::ofstream(path) << md.str() << notes;
    }
    // The targets are only reported, never asserted: a single completed run of the perfect player
    // is enough to pass. It fails when nothing was completed, which includes an empty range or an
    // empty seed list.
    EXPECT_GT(completedRuns, 0);
}

} // namespace
