#include "traffic/CrossingControl.h"

#include "engine/core/game_object.h"
#include "taxi/TargetWalker.h"

void CrossingControl::setCrossingParameters(engine::Ref<engine::GameObject> EnemyCarsContainer,
                                            engine::Ref<TargetWalker> Car) {
    enemyCarsContainer_ = std::move(EnemyCarsContainer);
    car_ = std::move(Car);
}

void CrossingControl::setRotationAndPosition(float rotation) {
    if (engine::GameObject* sign = Sign.get()) {
        sign->transform().setLocalEulerAngles({0, 0, rotation});
    }
}

void CrossingControl::StartSpawningCar() {
    spawning_ = true;
    ++startCount_;
}

void CrossingControl::StopSpawningCar() {
    spawning_ = false;
}
