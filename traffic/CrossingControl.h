#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <vector>

class CarSpawner;
class TargetWalker;
class TrainSpwaner;

/// A street or railway crossing on the road: hands its lanes (or its train spawner) the vehicle
/// container and the taxi, turns its sign, switches its traffic on and off and clears it after a crash.
class CrossingControl : public engine::Component {
public:
    /// The crossing's sign; `setRotationAndPosition` turns it.
    engine::Ref<engine::GameObject> Sign;
    /// The lanes of cross traffic (one empty slot until the template fills it).
    std::vector<engine::Ref<CarSpawner>> CarSpawners{1};
    /// The train spawner of a railway crossing; with it the car spawners are ignored.
    engine::Ref<TrainSpwaner> TS;
    /// Template setting; nothing reads it.
    bool multiSpawner = false;

    /// Hands every lane (or the train spawner) this crossing, the vehicle container and the taxi.
    void setCrossingParameters(const engine::Ref<engine::GameObject>& EnemyCarsContainer,
                               const engine::Ref<TargetWalker>& Car);
    /// Turns the sign to `rotation` degrees about the screen axis; nothing else.
    void setRotationAndPosition(float rotation);
    /// Starts the trains, or every lane in order.
    void StartSpawningCar();
    /// Stops the trains, or every lane; vehicles on the road keep driving.
    void StopSpawningCar();
    /// Clears the crossing for the second chance: stops it and destroys every vehicle it made.
    void destoryTheCrossingCar();

    /// True between a start and the next stop.
    bool spawning() const { return spawning_; }
    /// Number of starts so far.
    int startCount() const { return startCount_; }
    /// The container and taxi handed over by the road builder.
    engine::GameObject* enemyCarsContainer() const { return enemyCarsContainer_.get(); }
    TargetWalker* car() const { return car_.get(); }

private:
    engine::Ref<engine::GameObject> enemyCarsContainer_;
    engine::Ref<TargetWalker> car_;
    bool spawning_ = false;
    int startCount_ = 0;
};
