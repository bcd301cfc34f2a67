#pragma once

#include "engine/store/pref_value.h"

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The SQLite file behind the progress store: one table `prefs(key, type, value)`.
class PrefDatabase {
public:
    /// Why a database could not be opened.
    enum class Failure {
        Corrupt,    // the file exists but is not a sound database of ours; move it aside
        ReadOnly,   // the file or its write-ahead log cannot be written: lasts until the player fixes it
        Unavailable // the file cannot be opened now (locked elsewhere, full disk, I/O): may pass
    };

    /// An open failure with SQLite's explanation.
    struct OpenError {
        Failure failure;
        std::string message;
    };

    /// Opens or creates the file, checks it and loads its rows; bad rows are logged and skipped.
    static std::variant<std::unique_ptr<PrefDatabase>, OpenError> open(const std::filesystem::path& file,
                                                                       PrefMap& contents);

    /// Opens the file for writing without keeping its rows (a store that could not open it at start
    /// plays from what it read then): the database, or null with the reason in `error`.
    static std::unique_ptr<PrefDatabase> reopen(const std::filesystem::path& file, std::string& error) {
        PrefMap ignored;
        auto opened = open(file, ignored);
        if (auto* failure = std::get_if<OpenError>(&opened)) {
            error = failure->message;
            return nullptr;
        }
        return std::get<std::unique_ptr<PrefDatabase>>(std::move(opened));
    }

    /// How much of a file that cannot be written could be read.
    enum class ReadOnly {
        Latest,       // everything last committed
        MainFileOnly, // the main file without its write-ahead log, which could not be read
        Nothing
    };

    /// Loads what can be read from a file that cannot be written, leaving nothing behind next to it.
    static ReadOnly readOnly(const std::filesystem::path& file, PrefMap& contents);

    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    /// How a write ended.
    enum class Written {
        Done,
        Busy,  // another connection holds the lock: worth retrying soon
        Failed // read-only, full disk, I/O error: lasts until the fault clears
    };

    /// Writes every entry in one transaction. On failure rolls back and gives SQLite's message.
    Written write(const PrefMap& batch, std::string& error);
    /// Moves the write-ahead log into the file and empties it, so that the log never holds more than a
    /// few batches. Nothing is lost when it fails (the log stays as it was).
    void checkpoint();

    /// The file this database lives in.
    const std::filesystem::path& file() const { return file_; }

private:
    PrefDatabase(std::filesystem::path file, sqlite3* db);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
#ifdef CURBSIDE_WEB
    PrefMap stored_; // everything in the browser's storage: each commit writes it whole, as one item
#endif
};

} // namespace engine
