#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// Messages from the native host, posted from any thread and taken in arrival order on the main loop.
class HostInbox {
public:
    /// Queues one message; safe to call from any thread.
    void post(std::string message);
    /// Removes and returns every queued message, oldest first.
    std::vector<std::string> takeAll();

private:
    std::mutex mutex_;
    std::deque<std::string> messages_;
};

} // namespace engine
