#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class World;

/// Advances a world frame by frame with a fixed frame time, as fast as it can: the same seed and
/// input give the same run. `onFrame` (optional) runs after each frame; returning false stops early.
/// Returns the number of frames run.
std::uint64_t runHeadless(World& world, std::uint64_t frames, float frameSeconds = 1.0f / 60.0f,
                          const std::function<bool(World&)>& onFrame = {});

} // namespace engine
