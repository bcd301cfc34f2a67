#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// Registers something that can drop what nobody uses any more (cached textures, text images).
/// Returns an id for removal.
std::uint64_t addMemoryReleaser(std::function<void()> releaser);
void removeMemoryReleaser(std::uint64_t id);

/// Runs every registered releaser, then hands free heap pages back to the system.
void releaseUnusedMemory();

} // namespace engine
