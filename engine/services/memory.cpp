/*
 * Keeps a process-wide table of callbacks under ids counting up from 1, and runs them in id order
 * when memory should be given back.
 */
#include "engine/services/memory.h"

#include <malloc.h>
#include <map>

namespace engine {
namespace {

struct Releasers {
    std::map<std::uint64_t, std::function<void()>> all;
    std::uint64_t next = 1;
};

Releasers& releasers() {
    static Releasers instance;
    return instance;
}

} // namespace

std::uint64_t addMemoryReleaser(std::function<void()> releaser) {
    const std::uint64_t id = releasers().next++;
    releasers().all.emplace(id, std::move(releaser));
    return id;
}

void removeMemoryReleaser(std::uint64_t id) {
    releasers().all.erase(id);
}

void releaseUnusedMemory() {
    // Iterating a copy keeps the loop valid; a releaser added during the pass waits for the next
    // one.
    const auto all = releasers().all; // a releaser may remove itself
    for (const auto& [id, releaser] : all) {
        releaser();
    }
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace engine
