// The store loader on rows of any shape: keys, type names and values of every SQLite storage class.
// The store must open the file for writing, give back exactly the rows the game could have written,
// read every other key as absent, and keep a new write across a reopen.
#include "engine/store/pref_store.h"
#include "fuzz/log_check.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path scratchDir() {
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path();
    auto dir = base / ("curbside-fuzz-store-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The value the game reads back from a row; nothing when the row is not one the game writes.
using Expected = std::optional<engine::PrefValue>;

// Inserts one row made from the input. Returns its text key and what it should read as, or nothing
// when the key is not text or the row was not inserted (a duplicate key).
std::optional<std::pair<std::string, Expected>> seedRow(sqlite3* db, sqlite3_stmt* insert,
                                                        FuzzedDataProvider& in) {
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    const std::string key = in.ConsumeRandomLengthString(40);
    const bool keyIsText = in.ConsumeBool();
    if (keyIsText) {
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_blob(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    const int typeChoice = in.ConsumeIntegralInRange(0, 3);
    const std::string type = typeChoice == 0   ? "int"
                             : typeChoice == 1 ? "string"
                                               : in.ConsumeRandomLengthString(8);
    sqlite3_bind_text(insert, 2, type.data(), static_cast<int>(type.size()), SQLITE_TRANSIENT);
    Expected expected;
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: {
        const auto value = in.ConsumeIntegral<std::int64_t>();
        sqlite3_bind_int64(insert, 3, value);
        if (type == "int" && value >= std::numeric_limits<int>::min() &&
            value <= std::numeric_limits<int>::max()) {
            expected = static_cast<int>(value);
        }
        break;
    }
    case 1:
        sqlite3_bind_double(insert, 3, in.ConsumeFloatingPoint<double>());
        break;
    case 2: {
        const std::string value = in.ConsumeRandomLengthString(64);
        sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        if (type == "string") {
            expected = value;
        }
        break;
    }
    case 3: {
        const std::string value = in.ConsumeRandomLengthString(16);
        sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_bind_null(insert, 3);
    }
    if (sqlite3_step(insert) != SQLITE_DONE || sqlite3_changes(db) != 1 || !keyIsText) {
        return std::nullopt;
    }
    return std::pair{key, expected};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = [] {
        fuzz::checkLogLines();
        return scratchDir();
    }();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "progress.db";

    FuzzedDataProvider in(data, size);
    std::map<std::string, Expected> rows;
    {
        sqlite3* db = nullptr;
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
            std::abort();
        }
        sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value)", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO prefs VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
        for (int i = 0; i < 16 && in.remaining_bytes() > 0; ++i) {
            if (auto row = seedRow(db, insert, in)) {
                rows.insert(std::move(*row));
            }
        }
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }

    {
        auto store = engine::PrefStore::open(dir);
        if (!store->persistent()) {
            std::abort();
        }
        for (const auto& [key, expected] : rows) {
            if (!expected) {
                if (store->getInt(key, 12345) != 12345 || store->getString(key, "<absent>") != "<absent>") {
                    std::abort();
                }
            } else if (const int* number = std::get_if<int>(&*expected)) {
                if (store->getInt(key, *number ^ 1) != *number) {
                    std::abort();
                }
            } else if (store->getString(key, "<absent>") != std::get<std::string>(*expected)) {
                std::abort();
            }
        }
        store->setInt("FuzzWrite", 7);
    }
    if (engine::PrefStore::open(dir)->getInt("FuzzWrite") != 7) {
        std::abort();
    }
    return 0;
}
