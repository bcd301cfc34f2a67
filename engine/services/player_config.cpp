/*
 * Loads and saves the player's settings as lines of `key = value` text. load starts from the
 * defaults and passes each entry to apply, which changes a field only when the value fits, so a
 * bad line costs no more than its own setting. save writes the same keys to a temporary file and
 * renames it over the old one. The key names are spelled out in both apply and save and have to
 * stay in step.
 */
#include "engine/services/player_config.h"

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/paths.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

// A settings file is a dozen short lines; anything far larger is not one.
constexpr std::size_t kMaxBytes = 64 * 1024;

// The result is a view into the argument and lives no longer than it. Removing "\r" lets files
// with Windows line ends load, since getline splits at "\n" only.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The whole text must be a number: "12px" stops at "p" and is refused, as are an empty text and a
// number too large for int. `out` is left alone on failure.
bool parseInt(std::string_view text, int low, int high, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// The match is exact and case-sensitive, so "True" counts as a bad value.
bool parseBool(std::string_view text, bool& out) {
    if (text == "true" || text == "yes" || text == "on" || text == "1") {
        out = true;
    } else if (text == "false" || text == "no" || text == "off" || text == "0") {
        out = false;
    } else {
        return false;
    }
    return true;
}

bool parseVolume(std::string_view text, float& out) {
    double value = 0;
    // The isfinite test is needed for NaN, which would pass both range comparisons because each of
    // them is false for it.
    if (!parseDecimal(text, value) || !std::isfinite(value) || value < 0 || value > 1) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

constexpr int kMaxWindowSide = 16384;
// Applies in both directions, as a window may lie left of or above the origin.
constexpr int kMaxOffset = 65536;

// Tells load which warning to print, or that none is needed.
enum class Entry { Applied, UnknownKey, BadValue };

// Applies one `key = value` entry unless its key is unknown or its value does not fit the key.
Entry apply(PlayerConfig& config, std::string_view key, std::string_view value) {
    int number = 0;
    if (key == "window.width" || key == "window.height") {
        if (!parseInt(value, 1, kMaxWindowSide, number)) {
            return Entry::BadValue;
        }
        (key == "window.width" ? config.windowWidth : config.windowHeight) = number;
    } else if (key == "window.x" || key == "window.y") {
        if (!parseInt(value, -kMaxOffset, kMaxOffset, number)) {
            return Entry::BadValue;
        }
        (key == "window.x" ? config.windowX : config.windowY) = number;
    } else if (key == "window.fullscreen") {
        return parseBool(value, config.fullscreen) ? Entry::Applied : Entry::BadValue;
    } else if (key == "audio.master_volume") {
        return parseVolume(value, config.masterVolume) ? Entry::Applied : Entry::BadValue;
    } else {
        return Entry::UnknownKey;
    }
    return Entry::Applied;
}

void report(const std::filesystem::path& path, int line, std::string_view what, std::string_view entry) {
    log::warning("config: " + log::sanitized(path.string()) + ":" + std::to_string(line) + ": " +
                 std::string(what) + " '" + log::sanitized(entry, 200) + "', ignored");
}

} // namespace

PlayerConfig PlayerConfig::load(const std::filesystem::path& path) {
    PlayerConfig config;
    std::error_code ec;
    // A missing file is no error: the defaults are returned without a warning. The error_code form
    // keeps a failed check from throwing.
    if (!std::filesystem::exists(path, ec)) {
        return config;
    }
    std::string contents, problem;
    if (!readRegularFile(path, kMaxBytes, contents, problem)) {
        log::warning("config: " + log::sanitized(path.string()) + " " + problem + ", using defaults");
        return config;
    }
    std::istringstream in(contents);
    std::string raw;
    // The count goes up in the loop header, so blank lines and comments are counted too and a
    // warning names the line an editor shows.
    for (int line = 1; std::getline(in, raw); ++line) {
        const std::string_view text = trim(raw);
        // A '#' starts a comment only at the front of a line. In "window.x = 5 # left" the value
        // is "5 # left", which is refused.
        if (text.empty() || text.front() == '#') {
            continue;
        }
        const auto eq = text.find('=');
        if (eq == std::string_view::npos) {
            report(path, line, "not a key = value entry", text);
            continue;
        }
        // The split is at the first '='. With nothing after it, as in "window.width =", the value
        // is empty and reported as bad. When a key appears twice, the later good value wins.
        switch (apply(config, trim(text.substr(0, eq)), trim(text.substr(eq + 1)))) {
        case Entry::Applied:
            break;
        case Entry::UnknownKey:
            report(path, line, "unknown entry", text);
            break;
        case Entry::BadValue:
            report(path, line, "bad value in", text);
            break;
        }
    }
    return config;
}

bool PlayerConfig::save(const std::filesystem::path& path) const {
    std::ostringstream out;
    out << "# Curbside player settings. Edit while the game is closed.\n"
        << "window.width = " << windowWidth << "\n"
        << "window.height = " << windowHeight << "\n";
    // The position is written only as a pair; with just one coordinate set, neither is saved.
    if (windowX && windowY) {
        out << "window.x = " << *windowX << "\n"
            << "window.y = " << *windowY << "\n";
    }
    out << "window.fullscreen = " << (fullscreen ? "true" : "false") << "\n";
    char volume[32];
    // Volume is kept to hundredths, so 0.456 is written as 0.46 and reads back as that.
    std::snprintf(volume, sizeof volume, "%.2f", static_cast<double>(masterVolume));
    out << "audio.master_volume = " << volume << "\n";

    std::error_code ec;
    // The result is not checked here: if the folder could not be made, writing the temporary file
    // fails and is reported.
    std::filesystem::create_directories(path.parent_path(), ec);
    auto temp = path;
    // The temporary file lies beside the target so that the rename stays within one file system.
    // The process id keeps two running copies of the game from writing to the same one.
    temp += ".tmp." + std::to_string(getpid());
    if (std::string error; !writeWholeFile(temp, out.str(), error)) {
        log::warning("config: cannot write " + log::sanitized(temp.string()) + ": " + error);
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // Logged before the clean-up, because remove reuses `ec` and would overwrite the reason.
        log::warning("config: cannot replace " + log::sanitized(path.string()) + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::filesystem::path defaultPlayerConfigPath() {
    return userDir("XDG_CONFIG_HOME", ".config") / "player.conf";
}

} // namespace engine
