#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Where the game's read-only data (the `assets/` and `content/` folders) may be, in the order tried.
struct DataRootCandidates {
    /// The CURBSIDE_ASSETS environment variable: a folder holding `assets/` (empty when unset).
    std::string override;
    /// The running executable, for the install layout `<prefix>/bin/curbside` next to
    /// `<prefix>/share/curbside/` (which a build folder copies with links to the source tree).
    std::filesystem::path executable;
};

/// The first candidate folder that holds an `assets/` folder, or nothing. An override that does not
/// hold one is reported in the log and skipped.
std::optional<std::filesystem::path> findDataRoot(const DataRootCandidates& candidates);

/// The running executable's path (from /proc/self/exe), or empty when it cannot be read.
std::filesystem::path executablePath();

/// The game's data root for this process, looked up once (environment, then executable) and
/// logged. Falls back to the current folder, with an error line, when nothing is found.
const std::filesystem::path& dataRoot();
/// `dataRoot()/assets`: art and sound files.
std::filesystem::path assetsDir();
/// `dataRoot()/content`: level, car and city tables.
std::filesystem::path contentDir();

/// A per-user folder of the XDG layout: `$<xdgVariable>/curbside` when that variable holds an absolute
/// path, else `$HOME/<homeFallback>/curbside` (for example "XDG_CONFIG_HOME" and ".config").
std::filesystem::path userDir(const char* xdgVariable, const char* homeFallback);

} // namespace engine
