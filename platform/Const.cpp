/*
 * Joins the configured origin and the fixed endpoint path into one address.
 */
#include "platform/Const.h"

#include "engine/services/settings.h"

std::string Const::SERVER_URL() {
    std::string origin = engine::settings().get("switch.origin", "https://switch.curbside.invalid");
    // SERVER_PATH brings its own leading slash, so an origin ending in "//" loses both.
    while (!origin.empty() && origin.back() == '/') {
        origin.pop_back();
    }
    return origin + std::string(SERVER_PATH);
}
