#include "engine/store/pref_database.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

namespace engine {
namespace {

// Owns one prepared statement.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    // Finalizing null does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt); }
};

PrefDatabase::Failure classify(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_ERROR: // a foreign schema, e.g. a prefs table without our columns
        return PrefDatabase::Failure::Corrupt;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return PrefDatabase::Failure::ReadOnly;
    default:
        return PrefDatabase::Failure::Unavailable;
    }
}

PrefDatabase::OpenError errorOf(sqlite3* db, int code) {
    return {classify(code), sqlite3_errmsg(db)};
}

// Runs a statement that returns at most one text row; `row` receives its first column.
int runSingle(sqlite3* db, const char* sql, std::string* row = nullptr) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW && row) {
        const auto* text = sqlite3_column_text(s.stmt, 0);
        *row = text ? reinterpret_cast<const char*>(text) : "";
    }
    // One step is enough for the statements used here. A row and a finished statement both count
    // as success, so callers compare with SQLITE_OK alone.
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = sqlite3_column_text(stmt, column);
    // The byte count keeps text with embedded zero bytes whole. It is asked for after the text, so
    // it measures the UTF-8 form just fetched.
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

// Converts one row to a value, or explains why the game could not have written it.
std::variant<PrefValue, std::string> rowValue(sqlite3_stmt* stmt) {
    // A type that is not text becomes empty and is reported below as unknown.
    const std::string type = sqlite3_column_type(stmt, 1) == SQLITE_TEXT ? columnText(stmt, 1) : "";
    const int storage = sqlite3_column_type(stmt, 2);
    if (type == "int") {
        if (storage != SQLITE_INTEGER) {
            return std::string("int value is not an integer");
        }
        const sqlite3_int64 value = sqlite3_column_int64(stmt, 2);
        // SQLite integers have 64 bits: 3000000000 is refused here instead of being cut down to a
        // wrong int.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return "int value " + std::to_string(value) + " is out of range";
        }
        return PrefValue(static_cast<int>(value));
    }
    if (type == "string") {
        if (storage != SQLITE_TEXT) {
            return std::string("string value is not text");
        }
        return PrefValue(columnText(stmt, 2));
    }
    return "unknown type '" + log::sanitized(type, 64) + "'";
}

// Loads every row we can use into `contents`, logging the others. Returns an SQLite code.
int loadRows(sqlite3* db, const std::filesystem::path& file, PrefMap& contents) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        // SQLite allows NULL and blob keys in a TEXT PRIMARY KEY column, so the schema alone does
        // not rule them out.
        if (sqlite3_column_type(s.stmt, 0) != SQLITE_TEXT) {
            log::warning("progress store " + file.string() + ": ignoring a row whose key is not text");
            continue;
        }
        std::string key = columnText(s.stmt, 0);
        auto value = rowValue(s.stmt);
        if (auto* problem = std::get_if<std::string>(&value)) {
            log::warning("progress store " + file.string() + ": ignoring key \"" + log::sanitized(key, 128) +
                         "\": " + *problem);
            continue;
        }
        contents.insert_or_assign(std::move(key), std::get<PrefValue>(std::move(value)));
    }
    // If stepping stops early, rows already read stay in `contents`; callers clear it on failure.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A file: URI for `file` with the given query.
std::string fileUri(const std::filesystem::path& file, std::string_view query) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // Bytes are taken as unsigned, since isalnum and the table index need non-negative values. A
    // space becomes "%20" and '?' becomes "%3F", so a file name cannot start the query early.
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri += {'%', hex[c >> 4], hex[c & 15]};
        }
    }
    uri.push_back('?');
    uri.append(query);
    return uri;
}

// The log and its index are written by every commit: one this user cannot write (left by a game run as
// another user, say) fails them all with "readonly database". The index is rebuilt from the log, so it
// is removed; the log holds commits, so it is replaced by a copy of it that this user owns. Empty when
// both can be written (now), else which file stands in the way and why.
std::string makeJournalsWritable(const std::filesystem::path& file) {
    for (const char* suffix : {"-shm", "-wal"}) {
        const std::filesystem::path sidecar = file.string() + suffix;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(sidecar, ec)) ||
            access(sidecar.c_str(), W_OK) == 0) {
            continue;
        }
        const std::string why = std::strerror(errno);
        const std::string suffixText = suffix;
        if (suffixText == "-shm") {
            std::filesystem::remove(sidecar, ec);
        } else {
            const std::filesystem::path copy = file.string() + "-wal.writable";
            std::filesystem::copy_file(sidecar, copy, std::filesystem::copy_options::overwrite_existing, ec);
            if (!ec) {
                std::filesystem::permissions(
                    copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
            }
            if (!ec) {
                std::filesystem::rename(copy, sidecar, ec);
            }
            if (ec) {
                std::error_code ignored;
                std::filesystem::remove(copy, ignored);
            }
        }
        if (ec) {
            return sidecar.string() + " cannot be written (" + why + ") nor replaced (" + ec.message() +
                   "): give it the owner and permissions of " + file.filename().string();
        }
        log::info("progress store " + file.string() + ": " + sidecar.filename().string() +
                  " could not be written (" + why + "); " +
                  (suffixText == "-shm" ? "removed it (it is rebuilt from the log)"
                                        : "replaced it with a writable copy"));
    }
    return {};
}

} // namespace

PrefDatabase::PrefDatabase(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

PrefDatabase::~PrefDatabase() {
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

std::variant<std::unique_ptr<PrefDatabase>, PrefDatabase::OpenError>
PrefDatabase::open(const std::filesystem::path& file, PrefMap& contents) {
    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(
        file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<PrefDatabase> database(new PrefDatabase(file, raw));
    if (openRc != SQLITE_OK) {
        return OpenError{classify(openRc), raw ? sqlite3_errmsg(raw) : sqlite3_errstr(openRc)};
    }
    sqlite3* db = database->db_;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    if (sqlite3_db_readonly(db, "main") == 1) {
        return OpenError{Failure::ReadOnly, "the file is read-only"};
    }
    if (std::string journals = makeJournalsWritable(file); !journals.empty()) {
        return OpenError{Failure::ReadOnly, std::move(journals)};
    }

    std::string row;
    int rc = runSingle(db, "PRAGMA quick_check", &row);
    if (rc != SQLITE_OK) {
        return errorOf(db, rc);
    }
    if (row != "ok") {
        std::replace(row.begin(), row.end(), '\n', ' ');
        return OpenError{Failure::Corrupt, "integrity check failed: " + row};
    }
    // A write-ahead log with a sync on every commit: a committed batch survives a killed process and a
    // power cut.
    rc = runSingle(db, "PRAGMA journal_mode=WAL", &row);
    if (rc != SQLITE_OK) {
        return errorOf(db, rc);
    }
    if (row != "wal") {
        return OpenError{Failure::Unavailable, "cannot use a write-ahead log (journal mode " + row + ")"};
    }
    // The log is checkpointed every few pages (it is emptied after each batch too) and cut back when it
    // restarts, so that the store needs little more room on the disk than the file itself.
    rc = runSingle(db, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK) {
        rc = runSingle(db, "PRAGMA wal_autocheckpoint=16");
    }
    if (rc == SQLITE_OK) {
        rc = runSingle(db, "PRAGMA journal_size_limit=65536");
    }
    if (rc == SQLITE_OK) {
        rc = runSingle(db,
                       "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
    }
    if (rc == SQLITE_OK) {
        rc =
            sqlite3_prepare_v3(db,
                               "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                               -1, SQLITE_PREPARE_PERSISTENT, &database->upsert_, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = loadRows(db, file, contents);
    }
    if (rc != SQLITE_OK) {
        contents.clear();
        return errorOf(db, rc);
    }
    return database;
}

PrefDatabase::ReadOnly PrefDatabase::readOnly(const std::filesystem::path& file, PrefMap& contents) {
    // Reading a write-ahead-log database in place needs its shared-memory file, which a read-only
    // connection would create (read-only too, breaking the next writer) or cannot create (and then
    // misses the log). A private copy of the file and its journals reads what was last committed and
    // leaves nothing behind.
    std::error_code ec;
    const std::filesystem::path tempRoot = std::filesystem::temp_directory_path(ec);
    std::string pattern = (tempRoot / "curbside-progress-XXXXXX").string();
    // mkdtemp replaces the X's in `pattern` with a unique name and creates a folder only this user
    // can enter.
    if (!ec && mkdtemp(pattern.data()) != nullptr) {
        const std::filesystem::path dir = pattern;
        const std::filesystem::path copy = dir / file.filename();
        // Copies keep a read-only file's mode: make them the reader's own to recover the log.
        const auto copyOwn = [&ec](const std::filesystem::path& from, const std::filesystem::path& to) {
            return std::filesystem::copy_file(from, to, ec) &&
                   (std::filesystem::permissions(
                        to, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec),
                    !ec);
        };
        bool copied = copyOwn(file, copy);
        for (const char* suffix : {"-wal", "-journal"}) {
            // SQLite finds a journal by the database's name plus a suffix, so the copies must keep
            // the same pairing.
            const std::filesystem::path sidecar = file.string() + suffix;
            if (copied && std::filesystem::exists(sidecar, ec)) {
                copied = copyOwn(sidecar, copy.string() + suffix);
            }
        }
        // Stands for a failed copy, so that case also falls through to the main-file attempt
        // below.
        int rc = SQLITE_CANTOPEN;
        if (copied) {
            sqlite3* db = nullptr;
            // Opened for writing because recovering the log may change files; only the copy is
            // touched. Without the create flag, a missing copy is an error, not an empty database.
            rc = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
            if (rc == SQLITE_OK) {
                rc = loadRows(db, file, contents);
            }
            // Closed before the folder is removed; closing null after a failed open does nothing.
            sqlite3_close(db);
        }
        std::filesystem::remove_all(dir, ec);
        if (rc == SQLITE_OK) {
            return ReadOnly::Latest;
        }
        contents.clear();
    }
    // No private copy: the main file as it stands, without its log.
    sqlite3* db = nullptr;
    // `immutable` makes SQLite skip locking and ignore the log, so no side files appear next to
    // the original.
    const std::string uri = fileUri(file, "mode=ro&immutable=1");
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        rc = loadRows(db, file, contents);
    }
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        contents.clear();
        return ReadOnly::Nothing;
    }
    // A non-empty log may hold commits that the main file lacks. If there is no log, file_size
    // sets `ec` and the main file counts as the latest state.
    const std::uintmax_t log = std::filesystem::file_size(file.string() + "-wal", ec);
    return !ec && log > 0 ? ReadOnly::MainFileOnly : ReadOnly::Latest;
}

PrefDatabase::Written PrefDatabase::write(const PrefMap& batch, std::string& error) {
    // Rolls back and reports; callers take the message first, as later calls replace it.
    const auto fail = [&](int code, std::string message) {
        error = std::move(message);
        // Autocommit is off only inside a transaction. A failed BEGIN opened none, and some errors
        // make SQLite roll back by itself, so a ROLLBACK is sent only when one is still open.
        if (sqlite3_get_autocommit(db_) == 0) {
            runSingle(db_, "ROLLBACK");
        }
        const int primary = code & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Written::Busy : Written::Failed;
    };
    // IMMEDIATE takes the write lock at the start, so a competing writer shows up as Busy before
    // any entry is processed.
    if (const int rc = runSingle(db_, "BEGIN IMMEDIATE"); rc != SQLITE_OK) {
        return fail(rc, sqlite3_errmsg(db_));
    }
    for (const auto& [key, value] : batch) {
        // SQLITE_STATIC means SQLite does not copy the bytes. That works because `batch` outlives
        // the step and the bindings are cleared before the next entry.
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 3, *number);
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 2, "string", 6, SQLITE_STATIC);
            sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        const int rc = sqlite3_step(upsert_);
        std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
        // The reset readies the statement for the next entry and ends it before any COMMIT or
        // ROLLBACK. It runs on failure too, leaving the statement usable for a retry.
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc != SQLITE_DONE) {
            return fail(rc, std::move(message));
        }
    }
    // A failed COMMIT can leave the transaction open; `fail` then rolls it back, so the next write
    // can begin afresh.
    if (const int rc = runSingle(db_, "COMMIT"); rc != SQLITE_OK) {
        return fail(rc, sqlite3_errmsg(db_));
    }
    return Written::Done;
}

void PrefDatabase::checkpoint() {
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

} // namespace engine
