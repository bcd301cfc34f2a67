#pragma once

#include <filesystem>
#include <sqlite3.h>
#include <string>

namespace engine::test {

/// A raw SQLite connection to a store file, for checking and seeding it behind the store's back.
class SqliteProbe {
public:
    explicit SqliteProbe(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~SqliteProbe() { sqlite3_close(db_); }
    SqliteProbe(const SqliteProbe&) = delete;
    SqliteProbe& operator=(const SqliteProbe&) = delete;

    /// Runs statements; returns the error message, empty on success.
    std::string exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) {
            return {};
        }
        std::string text = message ? message : "error";
        sqlite3_free(message);
        return text;
    }

    /// The first column of the first row of a query, or "<error: ...>".
    std::string scalar(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            return std::string("<error: ") + sqlite3_errmsg(db_) + ">";
        }
        std::string result = "<no row>";
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            result = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace engine::test
