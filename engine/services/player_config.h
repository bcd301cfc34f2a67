#pragma once

#include <filesystem>
#include <optional>

namespace engine {

/// The player's own settings for this machine, kept in a small `key = value` text file
/// (`player.conf` under $XDG_CONFIG_HOME/curbside): window size, position and fullscreen, master
/// volume. Unknown or broken lines are reported in the log (file, line, entry) and ignored.
struct PlayerConfig {
    /// Window size in screen coordinates.
    int windowWidth = 540;
    int windowHeight = 960;
    /// Window position; unset means centred.
    std::optional<int> windowX;
    std::optional<int> windowY;
    bool fullscreen = false;
    /// Master volume from 0 (silent) to 1.
    float masterVolume = 1.0f;

    /// Reads `path`; a missing file gives the defaults silently, an unreadable one with a log line.
    static PlayerConfig load(const std::filesystem::path& path);
    /// Writes the file atomically (a temporary file renamed over it), creating its folder. False,
    /// with a log line, when it cannot be written; the old file is then left as it was.
    bool save(const std::filesystem::path& path) const;

    bool operator==(const PlayerConfig&) const = default;
};

/// Where the config file lives: $XDG_CONFIG_HOME/curbside/player.conf, else
/// ~/.config/curbside/player.conf.
std::filesystem::path defaultPlayerConfigPath();

} // namespace engine
