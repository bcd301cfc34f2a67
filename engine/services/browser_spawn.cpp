/*
 * Starts the configured opener as a child process and returns without waiting for it to finish.
 */
#include "engine/core/log.h"
#include "engine/services/browser.h"
#include "engine/services/settings.h"

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine {

bool openBrowsableUrl(const std::string& url) {
    const std::string command = settings().get("browser.command", "xdg-open");
    // argv takes writable pointers, hence the copy.
    std::string address = url;
    char* argv[] = {const_cast<char*>(command.c_str()), address.data(), nullptr};
    pid_t pid = 0;
    // Looked up on PATH as one program name; a command with options, such as "opener --new", is
    // not split.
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
    // Means that the process started, not that a page opened.
    return true;
}

} // namespace engine
