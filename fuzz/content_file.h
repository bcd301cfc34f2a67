#pragma once

#include "bot/LevelDump.h"
#include "engine/core/paths.h"
#include "engine/store/pref_store.h"
#include "fuzz/log_check.h"
#include "level/content/LevelContent.h"
#include "shared/ContentErrors.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {

/// A content root in a temporary folder: the game's own content files and art, with one content file
/// replaced by each fuzz input.
class ContentRoot {
public:
    explicit ContentRoot(const std::string& fileName) {
        checkLogLines();
        root_ = std::filesystem::temp_directory_path() / ("curbside-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "content");
        const std::filesystem::path real = engine::dataRoot();
        std::filesystem::create_directory_symlink(real / "assets", root_ / "assets");
        for (const auto& entry : std::filesystem::directory_iterator(real / "content")) {
            if (entry.path().filename() != fileName) {
                std::filesystem::create_symlink(entry.path(), root_ / "content" / entry.path().filename());
            }
        }
        file_ = root_ / "content" / fileName;
        std::atexit([] { std::filesystem::remove_all(folder()); });
        folder() = root_;
    }

    /// Writes one input as the content file and returns its path.
    const std::filesystem::path& write(const std::uint8_t* data, std::size_t size) const {
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
        if (!out) {
            std::abort();
        }
        return file_;
    }

    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path artDir() const { return root_ / "assets" / "art"; }

private:
    static std::filesystem::path& folder() {
        static std::filesystem::path path;
        return path;
    }

    std::filesystem::path root_;
    std::filesystem::path file_;
};

/// Aborts unless a loader that was given something other than a JSON object recorded a fault, and
/// every fault names its file and what is wrong.
inline void checkLoaderFaults(const ContentErrors& errors, const std::uint8_t* data, std::size_t size);

/// Aborts unless every fault names a file (the content file, the level table or an art file), an
/// entry and what is wrong: "<file>: <entry>: <fault>", or a syntax error's place and what is wrong:
/// "<file>:<line>:<column>: <fault>".
inline void checkFaultsNameFileAndFault(const ContentErrors& errors) {
    for (const std::string& message : errors.messages()) {
        const auto first = message.find(": ");
        const auto second = first == std::string::npos ? first : message.find(": ", first + 2);
        const bool namesFile = message.find(".json: ") != std::string::npos ||
                               message.rfind("level table: ", 0) == 0 ||
                               message.find(".svg: ") != std::string::npos;
        const auto place = message.find(".json:");
        const bool namesPlace = place != std::string::npos && first != std::string::npos &&
                                message.find_first_not_of("0123456789:", place + 6) == first + 1 &&
                                first + 2 < message.size();
        if (!namesPlace && (!namesFile || second == std::string::npos || second + 2 >= message.size())) {
            std::abort();
        }
    }
}

inline void checkLoaderFaults(const ContentErrors& errors, const std::uint8_t* data, std::size_t size) {
    const auto parsed = nlohmann::json::parse(data, data + size, nullptr, false);
    if ((parsed.is_discarded() || !parsed.is_object()) && errors.empty()) {
        std::abort();
    }
    checkFaultsNameFileAndFault(errors);
}

/// Where a loader's clean result is used at start-up: the whole level content loads and passes its
/// cross-checks, and then a level chosen by the input builds headless. Faults must name their file.
inline void checkLevelContentUse(const ContentRoot& root, const std::uint8_t* data, std::size_t size) {
    ContentErrors errors;
    const auto content = LevelContent::load(root.root(), errors);
    if (!content) {
        std::abort();
    }
    if (errors.empty()) {
        content->check(errors);
    }
    checkFaultsNameFileAndFault(errors);
    if (!errors.empty()) {
        return;
    }
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 1099511628211ull;
    }
    static const bool store = [] {
        engine::installPrefs(engine::PrefStore::inMemory());
        return true;
    }();
    (void)store;
    const std::string dump = dumpLevel(*content, static_cast<int>(hash % 60) + 1, hash);
    if (dump.empty()) {
        std::abort();
    }
}

/// One fuzz input as the content file `fileName`: `load(file, root, sprites, errors)` runs that file's
/// loader on it and the faults are checked; with `levelUse`, a file it takes without a fault is then
/// used as at start-up (`checkLevelContentUse`).
template <class Load>
int contentFileInput(const char* fileName, const std::uint8_t* data, std::size_t size, bool levelUse,
                     Load load) {
    static const ContentRoot root(fileName);
    static SpriteLibrary sprites(root.artDir());
    ContentErrors errors;
    load(root.write(data, size), root, sprites, errors);
    checkLoaderFaults(errors, data, size);
    if (levelUse && errors.empty()) {
        checkLevelContentUse(root, data, size);
    }
    return 0;
}

} // namespace fuzz
