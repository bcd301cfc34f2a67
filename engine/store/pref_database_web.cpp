// The progress store in the browser: the page's localStorage holds it as one item, named after the
// store's file, whose value is a JSON object of every entry valued "i:<integer>" or "s:<string>", so
// keys and types are the desktop's. Each commit replaces that item whole, which the browser does at
// once or not at all: a full quota never leaves half a batch. Stores written by earlier builds hold
// one item per entry, "<file>#<key>"; they are read, and removed once the whole item is written.
#include "engine/core/log.h"
#include "engine/store/pref_database.h"
#include "engine/web/web_bindings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

struct Reading {
    PrefMap* contents;
    std::size_t prefixLength;
};

// An item's value as a store value; false for one that is neither form.
bool parseValue(const std::string& text, PrefValue& value) {
    if (text.rfind("s:", 0) == 0) {
        value = text.substr(2);
        return true;
    }
    if (text.rfind("i:", 0) != 0 || text.size() == 2) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(text.c_str() + 2, &end, 10);
    if (*end != '\0' || errno != 0 || n < INT_MIN || n > INT_MAX) {
        return false;
    }
    value = static_cast<int>(n);
    return true;
}

bool readAll(const std::filesystem::path& file, PrefMap& contents) {
    if (!curbside_storage_available()) {
        return false;
    }
    Reading reading{&contents, file.string().size() + 1};
    curbside_storage_read(file.c_str(), &reading);
    return true;
}

} // namespace

PrefDatabase::PrefDatabase(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

PrefDatabase::~PrefDatabase() = default;

// Reading needs no room in the quota: a full one still gives the saved progress, and commits wait.
std::variant<std::unique_ptr<PrefDatabase>, PrefDatabase::OpenError>
PrefDatabase::open(const std::filesystem::path& file, PrefMap& contents) {
    if (!readAll(file, contents)) {
        return OpenError{Failure::ReadOnly, "the browser's localStorage is not available"};
    }
    std::unique_ptr<PrefDatabase> database(new PrefDatabase(file, nullptr));
    database->stored_ = contents;
    return database;
}

PrefDatabase::ReadOnly PrefDatabase::readOnly(const std::filesystem::path& file, PrefMap& contents) {
    return readAll(file, contents) ? ReadOnly::Latest : ReadOnly::Nothing;
}

// localStorage has no lock to wait for: a refused write (the quota) lasts until space is freed.
PrefDatabase::Written PrefDatabase::write(const PrefMap& batch, std::string& error) {
    PrefMap next = stored_;
    for (const auto& [key, value] : batch) {
        next.insert_or_assign(key, value);
    }
    nlohmann::json item = nlohmann::json::object();
    for (const auto& [key, value] : next) {
        item[key] = std::holds_alternative<int>(value) ? "i:" + std::to_string(std::get<int>(value))
                                                       : "s:" + std::get<std::string>(value);
    }
    const std::string text = item.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    char message[256] = {};
    if (!curbside_storage_write(file_.c_str(), text.c_str(), message, sizeof message)) {
        error = message;
        return Written::Failed;
    }
    stored_ = std::move(next);
    return Written::Done;
}

} // namespace engine

extern "C" void curbside_storage_entry(void* context, const char* name, const char* text) {
    auto& reading = *static_cast<engine::Reading*>(context);
    const std::string item = name;
    const std::string key = item.size() > reading.prefixLength ? item.substr(reading.prefixLength) : "";
    engine::PrefValue value;
    if (key.empty() || !engine::parseValue(text, value)) {
        engine::log::warning("progress store: skipped the unreadable entry \"" +
                             engine::log::sanitized(name) + "\"");
        return;
    }
    reading.contents->insert_or_assign(key, std::move(value));
}
