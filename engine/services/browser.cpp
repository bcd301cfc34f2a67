/*
 * Checks an address and passes it to the platform's opener only when it is acceptable.
 */
#include "engine/services/browser.h"

#include "engine/core/log.h"

#include <cctype>
#include <string>

namespace engine {

bool isBrowsableUrl(std::string_view url) {
    // As unsigned values, bytes above 0x7f stay above the space character and pass; as signed ones
    // they could be negative and be refused.
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7f) {
            return false;
        }
    }
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) {
            return false;
        }
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            // Only the address is lowered, so prefixes must be given in lower case.
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) {
                return false;
            }
        }
        return true;
    };
    return startsWithNoCase("http://") || startsWithNoCase("https://");
}

bool openInBrowser(std::string_view url) {
    if (!isBrowsableUrl(url)) {
        log::warning("browser: refused to open \"" + log::sanitized(url) +
                     "\": only http and https addresses");
        return false;
    }
    return openBrowsableUrl(std::string(url));
}

} // namespace engine
