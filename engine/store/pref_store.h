#pragma once

#include "engine/store/pref_value.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PrefWriter;

/// The saved progress store: integer and string values under case-sensitive keys, read from memory and
/// persisted to `progress.db` by a background writer.
class PrefStore {
public:
    /// What open() does when another process has the data directory.
    enum class IfInUse {
        KeepInMemory, // say so in one line and play from the saved progress without writing
        Refuse        // return null without a word: the caller says what it does instead
    };

    /// Opens (or creates) the store in `dataDir`, which it locks for this process (progress.lock) while
    /// it lives. A corrupt file is moved aside and a fresh store starts. A fault that may pass (the file
    /// locked elsewhere, a full disk) keeps the writes queued until the file opens, once what is saved
    /// has been read whole; a read-only file, or another process on the directory, keeps progress in
    /// memory only, starting from what is saved. Never fails, except as `ifInUse` asks.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& dataDir,
                                           IfInUse ifInUse = IfInUse::KeepInMemory);
    /// A store that keeps its values in memory only, starting from `values`.
    static std::unique_ptr<PrefStore> inMemory(PrefMap values = {});

    /// Flushes pending writes.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// The integer under `key`, or `fallback` if the key is absent or holds a string.
    int getInt(std::string_view key, int fallback = 0) const;
    /// The string under `key`, or `fallback` if the key is absent or holds an integer.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    /// Stores an integer; later reads see it at once, the file gets it in the background.
    void setInt(std::string_view key, int value);
    /// Stores a string; later reads see it at once, the file gets it in the background.
    void setString(std::string_view key, std::string_view value);

    /// Blocks until every earlier write is committed to the file: true. False when the file cannot be
    /// written now (the writes stay queued) or the store is in memory only. Call on quit.
    bool flush();
    /// Starts committing every earlier write to the file now and returns at once: for pause and focus
    /// loss, where a frame must not wait for the disk.
    void commitSoon();
    /// True while writes still reach the file.
    bool persistent() const;

private:
    class DirLock;
    PrefStore(PrefMap values, std::unique_ptr<PrefWriter> writer);
    void set(std::string_view key, PrefValue value);

    PrefMap values_;
    std::unique_ptr<DirLock> lock_; // released after the writer has stopped
    std::unique_ptr<PrefWriter> writer_;
};

/// The process-wide store used by game code; installs an in-memory one if none was installed.
PrefStore& prefs();
/// Makes `store` the process-wide store. Returns the previous one, already flushed.
std::unique_ptr<PrefStore> installPrefs(std::unique_ptr<PrefStore> store);

/// Where the store lives by default: $XDG_DATA_HOME/curbside, else ~/.local/share/curbside.
std::filesystem::path defaultDataDir();

} // namespace engine
