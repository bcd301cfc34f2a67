/*
 * Passes messages between threads through one queue guarded by a mutex.
 */
#include "engine/services/host_inbox.h"

namespace engine {

void HostInbox::post(std::string message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(std::move(message));
}

std::vector<std::string> HostInbox::takeAll() {
    std::lock_guard lock(mutex_);
    // Strings are moved out and the queue cleared under the same lock, so no post can fall
    // between.
    std::vector<std::string> out(std::make_move_iterator(messages_.begin()),
                                 std::make_move_iterator(messages_.end()));
    messages_.clear();
    return out;
}

} // namespace engine
