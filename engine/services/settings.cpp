/*
 * Holds start-up settings as plain text in one process-wide map, where a later assignment to a key
 * replaces the earlier one.
 */
#include "engine/services/settings.h"

namespace engine {

std::string Settings::get(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

void Settings::set(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool Settings::parseAssignment(std::string_view text) {
    // Only the first '=' splits: "a=b=c" stores "b=c" under "a". "a=" stores an empty value, which
    // get returns instead of the fallback.
    const auto eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        return false;
    }
    set(text.substr(0, eq), text.substr(eq + 1));
    return true;
}

Settings& settings() {
    static Settings instance;
    return instance;
}

} // namespace engine
