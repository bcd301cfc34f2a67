/*
 * Converts text with strtod, after turning away a leading space or plus sign and hexadecimal,
 * which strtod would accept.
 */
#include "engine/core/number_text.h"

#include <cstdlib>
#include <string>

namespace engine {

bool parseDecimal(std::string_view text, double& out) {
    if (text.empty() || !(text[0] == '-' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9')) ||
        text.find_first_of("xX") != std::string_view::npos) {
        return false;
    }
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) {
        return false;
    }
    out = value;
    return true;
}

} // namespace engine
