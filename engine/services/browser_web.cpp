// The browser build opens links in a new tab of the page's browser.
#include "engine/core/log.h"
#include "engine/services/browser.h"
#include "engine/web/web_bindings.h"

#include <string>

namespace engine {

bool openBrowsableUrl(const std::string& url) {
    if (!curbside_open(url.c_str())) {
        log::warning("browser: the page could not open a new tab (blocked?)");
        return false;
    }
    return true;
}

} // namespace engine
