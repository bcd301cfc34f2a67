#include "engine/services/browser.h"

#include "engine/core/log.h"
#include "engine/services/settings.h"

#include <cctype>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine {

bool isBrowsableUrl(std::string_view url) {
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
    const std::string command = settings().get("browser.command", "xdg-open");
    std::string address(url);
    char* argv[] = {const_cast<char*>(command.c_str()), address.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log::warning("browser: could not start " + command);
        return false;
    }
    // Reap the opener when it exits so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace engine
