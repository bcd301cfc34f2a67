/*
 * Finds the folder of read-only game data and the per-user folders. dataRoot gathers the
 * candidates, lets findDataRoot pick one and keeps the answer for the life of the process;
 * assetsDir and contentDir build on that answer. userDir is independent of it and reads the
 * environment again at each call.
 */
#include "engine/core/paths.h"

#include "engine/core/log.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

bool holdsAssets(const std::filesystem::path& root) {
    std::error_code ec;
    // An empty root would otherwise test "assets" in the current folder. With the error code, a
    // folder that cannot be examined counts as absent instead of throwing.
    return !root.empty() && std::filesystem::is_directory(root / "assets", ec);
}

DataRootCandidates processCandidates() {
    DataRootCandidates candidates;
    if (const char* env = std::getenv("CURBSIDE_ASSETS")) {
        candidates.override = env;
    }
    candidates.executable = executablePath();
    return candidates;
}

} // namespace

std::optional<std::filesystem::path> findDataRoot(const DataRootCandidates& candidates) {
    if (!candidates.override.empty()) {
        if (holdsAssets(candidates.override)) {
            return std::filesystem::path(candidates.override);
        }
        log::warning("paths: CURBSIDE_ASSETS=" + candidates.override + " has no assets folder, ignored");
    }
    if (!candidates.executable.empty()) {
        // The two parent_path calls drop the file name and its folder: /usr/bin/curbside leads to
        // /usr/share/curbside.
        const auto installed = candidates.executable.parent_path().parent_path() / "share" / "curbside";
        if (holdsAssets(installed)) {
            return installed.lexically_normal();
        }
    }
    return std::nullopt;
}

std::filesystem::path executablePath() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
}

const std::filesystem::path& dataRoot() {
    // The static is initialised on the first call, so later changes to the environment have no
    // effect.
    static const std::filesystem::path root = [] {
        if (auto found = findDataRoot(processCandidates())) {
            log::info("paths: game data from " + found->string());
            return *found;
        }
        log::error("paths: no game data found (set CURBSIDE_ASSETS to the folder holding assets/)");
        return std::filesystem::path(".");
    }();
    return root;
}

std::filesystem::path assetsDir() {
    return dataRoot() / "assets";
}

std::filesystem::path contentDir() {
    return dataRoot() / "content";
}

std::filesystem::path userDir(const char* xdgVariable, const char* homeFallback) {
    const char* xdg = std::getenv(xdgVariable);
    if (xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "curbside";
    }
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the user database; without an entry there, the result
    // is a relative path.
    if (!home || !*home) {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : "";
    }
    return std::filesystem::path(home) / homeFallback / "curbside";
}

} // namespace engine
