#pragma once

#include "engine/core/world.h"

#include <memory>

class GameManager;
class LevelContent;

namespace bench {

/// The game's content, loaded once per process from the source tree, with an in-memory progress store
/// installed (benchmarks never touch saved progress).
const LevelContent& content();

/// A game scene of one level built headless with physics, optionally drawn by a renderer the caller
/// adds: the world, its manager and the number of road pieces laid.
struct LevelScene {
    std::unique_ptr<engine::World> world;
    GameManager* manager = nullptr;
    std::size_t pieces = 0;
};

/// Builds level `level` from scratch and runs its first frame, which lays the road.
LevelScene buildLevel(int level, std::uint64_t seed = 1);

} // namespace bench
