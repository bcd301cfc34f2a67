#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

/// Platform configuration given at start-up (`--set key=value`): addresses, board ids, commands.
class Settings {
public:
    /// The value under `key`, or `fallback` when it was not set.
    std::string get(std::string_view key, std::string_view fallback = {}) const;
    void set(std::string_view key, std::string_view value);
    /// Takes one "key=value" text; false (and nothing set) when there is no '=' or the key is empty.
    bool parseAssignment(std::string_view text);
    void clear() { values_.clear(); }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

/// The process-wide settings.
Settings& settings();

} // namespace engine
