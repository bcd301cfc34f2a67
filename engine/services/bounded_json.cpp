/*
 * Turns away oversized or deeply nested text in one pass before the parser sees it. Refusals and
 * syntax errors both give a discarded value, so callers have a single failure to test for.
 */
#include "engine/services/bounded_json.h"

namespace engine {

bool withinJsonLimits(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        return false;
    }
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, [[1]] passes and [[[1]]] is refused at its third bracket.
            if (++depth > limits.maxDepth) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

nlohmann::json parseBoundedJson(std::string_view text, const JsonLimits& limits) {
    if (!withinJsonLimits(text, limits)) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    // No callback, and no exceptions on bad input.
    return nlohmann::json::parse(text, nullptr, false);
}

} // namespace engine
