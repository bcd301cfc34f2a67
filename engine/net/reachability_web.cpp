// Reachability in the browser: what the page's navigator.onLine says.
#include "engine/net/reachability.h"
#include "engine/web/web_bindings.h"

namespace engine {

bool networkReachable() {
    return curbside_online() != 0;
}

} // namespace engine
