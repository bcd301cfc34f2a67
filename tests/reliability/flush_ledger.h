#pragma once

#include "engine/store/pref_value.h"

#include <map>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace reliability_test {

/// What the store file may hold, built from the store client's report: for each key the value of
/// the last flush it reported, plus every value written after that flush (which the background
/// writer may or may not have committed before the kill).
class FlushLedger {
public:
    using Contents = std::map<std::string, engine::PrefValue>;

    /// Starts from what the file held when the client was started.
    explicit FlushLedger(Contents start = {}) : flushed_(std::move(start)) {}

    /// Takes the report lines of one run of the client. Returns false on a line it cannot read.
    bool take(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            if (line == "flushed") {
                ++flushes_;
                for (auto& [key, values] : later_) {
                    flushed_[key] = values.back();
                }
                later_.clear();
            } else if (line.starts_with("set ")) {
                const auto keyEnd = line.find(' ', 4);
                if (keyEnd == std::string::npos || line.size() < keyEnd + 3 || line[keyEnd + 2] != ' ') {
                    return false;
                }
                const std::string key = line.substr(4, keyEnd - 4);
                const std::string value = line.substr(keyEnd + 3);
                if (line[keyEnd + 1] == 'i') {
                    later_[key].push_back(std::stoi(value));
                } else {
                    later_[key].push_back(value);
                }
                ++writes_;
            } else if (!line.starts_with("ready ") && !line.starts_with("done ")) {
                return false;
            }
        }
        return true;
    }

    /// Compares the file's contents with what is allowed; returns one line per fault, empty if none.
    std::vector<std::string> check(const Contents& file) const {
        std::vector<std::string> faults;
        std::set<std::string> keys;
        for (const auto& [key, value] : file) {
            keys.insert(key);
        }
        for (const auto& [key, value] : flushed_) {
            keys.insert(key);
        }
        for (const auto& [key, values] : later_) {
            keys.insert(key);
        }
        for (const std::string& key : keys) {
            const auto inFile = file.find(key);
            const auto atFlush = flushed_.find(key);
            if (inFile == file.end()) {
                if (atFlush != flushed_.end()) {
                    faults.push_back("flushed key \"" + key + "\" is missing");
                }
                continue;
            }
            if (atFlush != flushed_.end() && atFlush->second == inFile->second) {
                continue;
            }
            const auto after = later_.find(key);
            bool written = false;
            if (after != later_.end()) {
                for (const auto& value : after->second) {
                    written = written || value == inFile->second;
                }
            }
            if (!written) {
                faults.push_back("key \"" + key + "\" holds " + describe(inFile->second) + ", flushed " +
                                 (atFlush == flushed_.end() ? "nothing" : describe(atFlush->second)) +
                                 " and no later write matches");
            }
        }
        return faults;
    }

    int flushes() const { return flushes_; }
    long writes() const { return writes_; }

    /// Every row of a store file, read with SQLite directly; nothing if it cannot be read.
    static std::optional<Contents> readFile(const std::string& path, std::string& integrity) {
        sqlite3* db = nullptr;
        std::optional<Contents> out;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            integrity = scalar(db, "PRAGMA integrity_check");
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) ==
                SQLITE_OK) {
                out.emplace();
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    const std::string key = text(stmt, 0);
                    if (text(stmt, 1) == "int") {
                        (*out)[key] = sqlite3_column_int(stmt, 2);
                    } else {
                        (*out)[key] = text(stmt, 2);
                    }
                }
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return out;
    }

private:
    static std::string describe(const engine::PrefValue& value) {
        if (const int* number = std::get_if<int>(&value)) {
            return std::to_string(*number);
        }
        return "\"" + std::get<std::string>(value) + "\"";
    }

    static std::string text(sqlite3_stmt* stmt, int column) {
        const auto* t = sqlite3_column_text(stmt, column);
        return t ? reinterpret_cast<const char*>(t) : "";
    }

    static std::string scalar(sqlite3* db, const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string result = "<error>";
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = text(stmt, 0);
        }
        sqlite3_finalize(stmt);
        return result;
    }

    Contents flushed_;
    std::map<std::string, std::vector<engine::PrefValue>> later_;
    int flushes_ = 0;
    long writes_ = 0;
};

} // namespace reliability_test
