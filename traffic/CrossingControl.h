#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class TargetWalker;

/// A street or railway crossing on the road: turns its sign and switches its traffic on and off.
class CrossingControl : public engine::Component {
public:
    /// The crossing's sign.
    engine::Ref<engine::GameObject> Sign;

    /// Hands the crossing the container for its vehicles and the taxi.
    void setCrossingParameters(engine::Ref<engine::GameObject> EnemyCarsContainer,
                               engine::Ref<TargetWalker> Car);
    /// Turns the sign to `rotation` degrees about the screen axis.
    void setRotationAndPosition(float rotation);
    /// Starts producing traffic until stopped.
    void StartSpawningCar();
    /// Stops producing new traffic.
    void StopSpawningCar();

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
