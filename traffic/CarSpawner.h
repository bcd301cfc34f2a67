#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

#include <cstdint>
#include <vector>

class CrossingControl;
class FollowPath;
class TargetWalker;

/// One lane of cross traffic, on the spawn point at the lane's start: creates its cars lazily, then
/// recycles them, at random gaps that shrink with the level.
class CarSpawner : public engine::Component {
public:
    /// The lane's car models; the last entry is the truck.
    std::vector<const engine::Template*> EnemmyCars{2};
    /// The car placed by the latest spawn.
    engine::Ref<engine::GameObject> EnemyCar;
    /// Bounds of the gap between two spawns, seconds.
    float spawnRateMin = 1.6f;
    float SpawnRateMax = 2.6f;
    /// The gap chosen by the latest spawn.
    float SpawnRate = 0;
    /// Cars of this lane follow `m_pathController` instead of driving straight.
    bool followPath = false;
    /// The curved path of a `followPath` lane.
    engine::Ref<FollowPath> m_pathController;
    /// Adds the truck (last entry of `EnemmyCars`) to the pool.
    bool spawnTruck = false;
    /// Number of car models in the pool.
    std::int32_t spawnRange = 0;
    /// Spawn counter.
    std::int32_t currentSpawnNumber = 0;
    /// Keeps the template's gaps: no defaults, no level scaling, `ChangeSpawnRate` ignored.
    bool fixedSpwanRate = false;
    /// Bounds of a car's speed, units per second.
    float MinCarSpeed = 4;
    float MaxCarSpeed = 6;
    /// The lane passes over the road: its cars neither touch the taxi nor make it beep.
    bool isFlyOver = false;
    /// The lane's pool of models, shuffled.
    std::vector<const engine::Template*> CarsToSpawn;
    /// Every car this spawner created, in creation order.
    std::vector<engine::Ref<engine::GameObject>> CarsSpawned;
    /// The car placed by the previous spawn.
    engine::Ref<engine::GameObject> previousCar;
    /// The owning crossing.
    engine::Ref<CrossingControl> CC;
    /// Parent of every vehicle of the level.
    engine::Ref<engine::GameObject> EnemyCarsContainer;
    /// The player's taxi.
    engine::Ref<TargetWalker> Car;

    /// Set-up: gaps for the saved level and the shuffled pool of models.
    void awake() override;
    /// Places one car now and schedules the next spawn.
    void SpawnCar();
    /// Cancels every pending spawn of this lane.
    void stopSpawnCar();
    /// Sets the gap bounds (floored at 1.1 and 2.1) unless the gaps are fixed.
    void ChangeSpawnRate(float minSpawnRate, float MaxSpawnRate);
};
