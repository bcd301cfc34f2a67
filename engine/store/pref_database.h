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
        Unavailable // the file cannot be opened or written (permissions, read-only, I/O)
    };

    /// An open failure with SQLite's explanation.
    struct OpenError {
        Failure failure;
        std::string message;
    };

    /// Opens or creates the file, checks it and loads its rows; bad rows are logged and skipped.
    static std::variant<std::unique_ptr<PrefDatabase>, OpenError> open(const std::filesystem::path& file,
                                                                       PrefMap& contents);

    /// Loads what can be read from a file that cannot be written. Returns false if nothing could be read.
    static bool readOnly(const std::filesystem::path& file, PrefMap& contents);

    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    /// Writes every entry in one transaction. On failure rolls back and returns SQLite's message.
    bool write(const PrefMap& batch, std::string& error);

    /// The file this database lives in.
    const std::filesystem::path& file() const { return file_; }

private:
    PrefDatabase(std::filesystem::path file, sqlite3* db);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

} // namespace engine
