#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Everything the command line can set; defaults are the windowed game.
struct CommandLine {
    bool headless = false;
    std::uint64_t frames = 0; // 0: until the run ends
    bool framesGiven = false;
    bool autoplay = false;
    bool bot = false; // the bot plays in the window
    std::string frameStats;
    int firstLevel = 0; // 0: the stored current level
    int lastLevel = 0;
    int maxAttempts = 5;
    bool moveOn = false;
    std::string player = "perfect";
    std::string report;
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string contentDir;
    int width = 540;
    int height = 960;
    bool sizeGiven = false;
    bool fullscreen = false;
    bool debugOverlay = false;
    std::string screenshot;
    double screenshotAt = -1; // seconds of game time; negative: the final frame
    bool checkContent = false;
    int dumpLevel = 0;
    std::string hostReply = "rewarded";
    bool remoteSwitch = false;
    bool demo = false;
    bool adDemo = false;
    bool adRequest = false;
    std::string garageView; // empty: no garage demo
    std::string language;   // "zh" or "en"; empty: the stored choice
    bool help = false;
    bool version = false;
    bool man = false;
};

/// One command-line option: its name, the value it takes (empty for a switch) and one line of help.
struct OptionInfo {
    std::string_view name;
    std::string_view value;
    std::string_view help;
};

/// The options in the order `--help` and the man page list them.
const std::vector<OptionInfo>& optionTable();

/// Parses the arguments into `out`. On a bad option or value returns false with `error` naming it.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);
/// A level range "A-B" or "A" (B = A), levels 1 to 100000 and B not below A; false otherwise.
bool parseLevels(std::string_view text, int& first, int& last);

/// The `--help` text.
std::string helpText();
/// A section 6 man page in roff, from the same table.
std::string manPage();
