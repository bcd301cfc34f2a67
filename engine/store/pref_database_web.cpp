// The progress store in the browser: the page's localStorage holds one item per entry, named after the
// store's file and the key, valued "i:<integer>" or "s:<string>", so keys and types are the desktop's.
#include "engine/core/log.h"
#include "engine/store/pref_database.h"
#include "engine/web/web_bindings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace engine {
namespace {

std::string prefixOf(const std::filesystem::path& file) {
    return file.string() + "#";
}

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
    const std::string prefix = prefixOf(file);
    Reading reading{&contents, prefix.size()};
    curbside_storage_read(prefix.c_str(), &reading);
    return true;
}

} // namespace

PrefDatabase::PrefDatabase(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

PrefDatabase::~PrefDatabase() = default;

std::variant<std::unique_ptr<PrefDatabase>, PrefDatabase::OpenError>
PrefDatabase::open(const std::filesystem::path& file, PrefMap& contents) {
    if (!readAll(file, contents)) {
        return OpenError{Failure::Unavailable, "the browser's localStorage is not available"};
    }
    return std::unique_ptr<PrefDatabase>(new PrefDatabase(file, nullptr));
}

PrefDatabase::ReadOnly PrefDatabase::readOnly(const std::filesystem::path& file, PrefMap& contents) {
    return readAll(file, contents) ? ReadOnly::Latest : ReadOnly::Nothing;
}

// localStorage has no lock to wait for: a refused write (the quota) lasts until space is freed.
PrefDatabase::Written PrefDatabase::write(const PrefMap& batch, std::string& error) {
    const std::string prefix = prefixOf(file_);
    char message[256] = {};
    for (const auto& [key, value] : batch) {
        const std::string text = std::holds_alternative<int>(value)
                                     ? "i:" + std::to_string(std::get<int>(value))
                                     : "s:" + std::get<std::string>(value);
        if (!curbside_storage_write((prefix + key).c_str(), text.c_str(), message, sizeof message)) {
            error = message;
            return Written::Failed;
        }
    }
    return Written::Done;
}

} // namespace engine

extern "C" void curbside_storage_entry(void* context, const char* name, const char* text) {
    auto& reading = *static_cast<engine::Reading*>(context);
    const std::string key = std::string(name).substr(reading.prefixLength);
    engine::PrefValue value;
    if (key.empty() || !engine::parseValue(text, value)) {
        engine::log::warning("progress store: skipped the unreadable entry \"" +
                             engine::log::sanitized(name) + "\"");
        return;
    }
    reading.contents->insert_or_assign(key, std::move(value));
}
