/*
 * Supplies the default network check and page opener as replaceable functions that forward to the
 * engine, and reads the social page's address with a built-in fallback.
 */
#include "platform/NetworkAccess.h"

#include "engine/net/reachability.h"
#include "engine/services/browser.h"
#include "engine/services/settings.h"

std::function<bool()> NetworkAccess::reachable = [] { return engine::networkReachable(); };
std::function<bool(std::string_view)> NetworkAccess::openPage = [](std::string_view url) {
    return engine::openInBrowser(url);
};

std::string NetworkAccess::socialPageAddress() {
    return engine::settings().get(kSocialPageSetting, "https://curbside.example/social");
}
