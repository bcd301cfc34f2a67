#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

/// How much JSON from outside (host replies, server bodies) is read at all.
struct JsonLimits {
    std::size_t maxBytes = 64 * 1024;
    /// Arrays and objects nested deeper than this are refused before parsing.
    int maxDepth = 32;
};

/// True when `text` is at most `maxBytes` long and nests arrays and objects at most `maxDepth` deep
/// (brackets inside strings do not count). Does not check that it is JSON.
bool withinJsonLimits(std::string_view text, const JsonLimits& limits = {});

/// Parses JSON from outside; a text over the limits or not JSON gives a discarded value.
nlohmann::json parseBoundedJson(std::string_view text, const JsonLimits& limits = {});

} // namespace engine
