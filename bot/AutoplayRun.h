#pragma once

#include "bot/AutoPlayer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct GameData;

/// What a headless autoplay run plays and where it writes.
struct AutoplayOptions {
    /// First and last level played.
    int firstLevel = 1;
    int lastLevel = 1;
    std::uint64_t seed = 1;
    /// Where the progress store lives; empty: the store already installed.
    std::filesystem::path dataDir;
    /// Where content/ and assets/ are; empty: the game data.
    std::filesystem::path contentDir;
    /// The JSON report; empty: none.
    std::filesystem::path reportPath;
    /// Attempts per level before the run gives up.
    int maxAttempts = 5;
    /// When a level's attempts run out, go on with the next level instead of ending the run.
    bool moveOn = false;
    /// A PNG of the screen at `screenshotAt` seconds of game time (negative: the last frame).
    std::filesystem::path screenshot;
    double screenshotAt = -1;
    /// Screen size of the run, in pixels.
    int width = 540, height = 960;
    /// Simulated seconds after which an attempt counts as stuck.
    double attemptLimit = 600;
    /// Whether the bot takes the double reward.
    bool doubleReward = true;
    /// Who plays: the perfect player or a person's limits.
    AutoPlayer::Player player = AutoPlayer::Player::Perfect;
    /// Prints a line on stdout as each attempt ends ("curbside: level 3 completed"), at once.
    bool announceAttempts = false;
};

/// "perfect", "human" or "cautious".
const char* playerName(AutoPlayer::Player player);

/// One crash of an attempt.
struct AutoplayCrash {
    /// Template index and kind of the crossing, as for the attempt.
    std::optional<int> crossing;
    std::string kind;
    /// The lane the vehicle came from and its way: "lane 2 of 3, right to left", "train, ...".
    std::string lane;
    /// Seconds the vehicle had been in a person's sight on its way before the crash (negative: never;
    /// the perfect player does not count).
    double inSight = -1;
};

/// One attempt at one level, as the report lists it.
struct AutoplayAttempt {
    int level = 0;
    /// "completed", "crashed" or "stuck".
    std::string result;
    /// Template index of the crossing of the crash that ended the attempt.
    std::optional<int> crossing;
    /// Kind of that crossing ("street", "bend", "flyover", "railway", or "road 46" for a road's own).
    std::string crossingKind;
    /// Every crash of the attempt, the one taken back by the second chance included.
    std::vector<AutoplayCrash> crashes;
    bool secondChance = false;
    int delivered = 0;
    int passengers = 0;
    /// Fares, the double reward, and their sum.
    int fares = 0;
    int reward = 0;
    int cash = 0;
    double seconds = 0;
    std::uint64_t frames = 0;
    /// For a stuck attempt: where the taxi stood and what it waited for.
    std::string note;
    /// Resident memory of the process at the end of the attempt, in kB (VmRSS; 0 when unknown).
    long rssKb = 0;
};

/// The whole run.
struct AutoplayReport {
    std::uint64_t seed = 0;
    AutoPlayer::Player player = AutoPlayer::Player::Perfect;
    std::vector<AutoplayAttempt> attempts;
    /// The last level of the range was completed (and so every level before it, unless `moveOn`
    /// skipped one).
    bool completed = false;
    /// A screenshot was asked for and could not be written (said on stderr).
    bool screenshotFailed = false;
    /// The report as JSON: {"seed":7,"player":"perfect","attempts":[{"level":1,"result":"completed",...}]}.
    std::string json() const;
};

/// Plays `options`' levels headless on the installed progress store and native host, with a fixed
/// frame time and the world's real clock tied to game time.
AutoplayReport playLevels(const AutoplayOptions& options, const GameData& data);

/// The front end's entry: opens the store in the data directory, installs the scripted host (rewarded
/// videos), loads the game data, plays, writes the report and the screenshot. Returns the exit status:
/// 0 when every level was completed, 1 otherwise or on a fault.
int runAutoplay(const AutoplayOptions& options);
