#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

#include <cstdint>
#include <vector>

class CrossingControl;
class TargetWalker;

/// The train line of a railway crossing: sends trains at random gaps, two train objects recycled.
class TrainSpwaner : public engine::Component {
public:
    /// The train model.
    const engine::Template* train = nullptr;
    /// The train placed by the latest spawn.
    engine::Ref<engine::GameObject> newtrain;
    /// Bounds of the gap between trains, seconds.
    float spawnRateMin = 6;
    float SpawnRateMax = 10;
    /// The gap chosen by the latest spawn.
    float SpawnRate = 0;
    /// Bounds of a train's speed, units per second.
    float MinCarSpeed = 4;
    float MaxCarSpeed = 6;
    /// Which side of the spawn point a train starts on: 0, 90, -90, 180 (else + (6, 0, 0)).
    std::int32_t rotation = 90;
    /// The taxi, the owning crossing and the vehicle container, set by the crossing.
    engine::Ref<TargetWalker> Car;
    engine::Ref<CrossingControl> CC;
    engine::Ref<engine::GameObject> EnemyCarsContainer;
    /// The train objects created so far.
    std::vector<engine::Ref<engine::GameObject>> Trains;
    /// Number of train objects to create before recycling.
    std::int32_t spawnRange = 2;
    /// Number of spawns so far.
    std::int32_t spawnCounter = 0;

    void awake() override;
    /// Places one train now and schedules the next.
    void SpawnTrain();
    /// Cancels every pending spawn.
    void StopSpawnTrain();
    /// Where a train starts for a spawn point at `position` and a `rotation` setting.
    static engine::Vec3 startPosition(engine::Vec3 position, std::int32_t rotation);
};
