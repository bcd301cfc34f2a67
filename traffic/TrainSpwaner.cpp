/*
 * Sends trains down the line by a chain of timed calls: each `SpawnTrain` places a train and
 * schedules the next, until `StopSpawnTrain` cancels the pending one.
 */
#include "traffic/TrainSpwaner.h"

#include "engine/core/world.h"
#include "traffic/EnemyCarControl.h"

namespace {

constexpr float kBehind = 6;

} // namespace

void TrainSpwaner::awake() {
    // Overrides whatever count was set before the object woke.
    spawnRange = 2;
}

engine::Vec3 TrainSpwaner::startPosition(engine::Vec3 position, std::int32_t rotation) {
    // The start lies 6 units behind the spawn point, against the direction of travel.
    switch (rotation) {
    case 0:
        return position - engine::Vec3{0, kBehind, 0};
    case -90:
        return position - engine::Vec3{kBehind, 0, 0};
    case 180:
        return position + engine::Vec3{0, kBehind, 0};
    default: // 90 and any other value
        return position + engine::Vec3{kBehind, 0, 0};
    }
}

void TrainSpwaner::SpawnTrain() {
    engine::World& w = world();
    engine::GameObject* chosen = nullptr;
    if (spawnCounter < spawnRange) {
        // Without a model the chain ends here, as nothing schedules another spawn.
        if (!train) {
            return;
        }
        engine::Transform* parent = EnemyCarsContainer ? &EnemyCarsContainer->transform() : nullptr;
        chosen = &w.instantiate(*train, parent);
        Trains.emplace_back(*chosen);
    } else if (spawnRange > 0) {
        // With two trains, a counter of 2 reuses train 0 and a counter of 3 train 1.
        chosen = Trains[static_cast<std::size_t>(spawnCounter % spawnRange)].get();
    }
    if (!chosen) {
        return;
    }
    newtrain = *chosen;
    auto* control = chosen->getComponent<EnemyCarControl>();
    if (control) {
        control->speed = w.random().range(MinCarSpeed, MaxCarSpeed);
    }
    chosen->transform().setPosition(startPosition(transform().position(), rotation));
    chosen->transform().setRotation(transform().rotation());
    if (control) {
        control->TS = *this;
    }
    // Activation comes last, so that `EnemyCarControl` finds the rotation and speed already set.
    chosen->setActive(true);
    ++spawnCounter;
    SpawnRate = w.random().range(spawnRateMin, SpawnRateMax);
    invoke("SpawnTrain", SpawnRate, [this] { SpawnTrain(); });
}

void TrainSpwaner::StopSpawnTrain() {
    cancelInvoke();
}
