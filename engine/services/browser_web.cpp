// The browser build opens links in a new tab of the page's browser.
#include "engine/services/browser.h"

#include "engine/core/log.h"
#include "engine/web/web_bindings.h"

#include <string>

namespace engine {

bool openInBrowser(std::string_view url) {
    if (!isBrowsableUrl(url)) {
        log::warning("browser: refused to open \"" + log::sanitized(url) +
                     "\": only http and https addresses");
        return false;
    }
    const std::string address(url);
    if (!curbside_open(address.c_str())) {
        log::warning("browser: the page could not open a new tab (blocked?)");
        return false;
    }
    return true;
}

} // namespace engine
