/*
 * Switches the traffic of one crossing on and off and removes its vehicles. The crossing hands
 * shared references to its spawners, which then create and keep the vehicles themselves. Where a
 * train spawner is set, starting, stopping and clearing act on it alone and leave the car lanes
 * untouched.
 */
#include "traffic/CrossingControl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "taxi/TargetWalker.h"
#include "traffic/CarSpawner.h"
#include "traffic/TrainSpwaner.h"

// Call before spawning starts: `SpawnCar` reads the container when it creates a car, and without
// one the car gets no parent. Unlike the other methods, this one sets up both the lanes and the
// train spawner.
void CrossingControl::setCrossingParameters(const engine::Ref<engine::GameObject>& EnemyCarsContainer,
                                            const engine::Ref<TargetWalker>& Car) {
    enemyCarsContainer_ = EnemyCarsContainer;
    car_ = Car;
    for (const auto& lane : CarSpawners) {
        if (CarSpawner* spawner = lane.get()) {
            spawner->CC = *this;
            spawner->EnemyCarsContainer = EnemyCarsContainer;
            spawner->Car = Car;
        }
    }
    if (TrainSpwaner* trains = TS.get()) {
        trains->CC = *this;
        trains->Car = Car;
        trains->EnemyCarsContainer = EnemyCarsContainer;
    }
}

void CrossingControl::setRotationAndPosition(float rotation) {
    if (engine::GameObject* sign = Sign.get()) {
        sign->transform().setLocalEulerAngles({0, 0, rotation});
    }
}

void CrossingControl::StartSpawningCar() {
    spawning_ = true;
    // Counts starts only; stopping does not lower it.
    ++startCount_;
    if (TrainSpwaner* trains = TS.get()) {
        trains->SpawnTrain();
        return;
    }
    for (const auto& lane : CarSpawners) {
        if (CarSpawner* spawner = lane.get()) {
            spawner->SpawnCar();
        }
    }
}

// Vehicles already placed stay in the world; only further spawns are cancelled.
void CrossingControl::StopSpawningCar() {
    spawning_ = false;
    if (TrainSpwaner* trains = TS.get()) {
        trains->StopSpawnTrain();
        return;
    }
    for (const auto& lane : CarSpawners) {
        if (CarSpawner* spawner = lane.get()) {
            spawner->stopSpawnCar();
        }
    }
}

void CrossingControl::destoryTheCrossingCar() {
    spawning_ = false;
    engine::World& w = world();
    auto destroyAll = [&w](const std::vector<engine::Ref<engine::GameObject>>& vehicles) {
        for (const auto& vehicle : vehicles) {
            if (engine::GameObject* object = vehicle.get()) {
                w.destroy(*object);
            }
        }
    };
    if (TrainSpwaner* trains = TS.get()) {
        // Spawning stops before the vehicles go, so that no pending spawn puts a new one on the
        // cleared crossing.
        trains->StopSpawnTrain();
        destroyAll(trains->Trains);
        return;
    }
    for (const auto& lane : CarSpawners) {
        if (CarSpawner* spawner = lane.get()) {
            spawner->stopSpawnCar();
            destroyAll(spawner->CarsSpawned);
        }
    }
}
