#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <array>

namespace engine {
class AudioSource;
class Rigidbody;
} // namespace engine
class CarSpawner;
class TargetWalker;
class TrainSpwaner;

/// Every traffic car and train: drives across its crossing, keeps behind the vehicle ahead, switches
/// its collider in the marked areas, leaves the road at the far end and records a crash with the taxi.
class EnemyCarControl : public engine::Component {
public:
    /// The vehicle's body, looked up before the first frame.
    engine::Ref<engine::Rigidbody> rb;
    /// Current speed, units per second.
    float speed = 5;
    /// Cruising speed, captured once from `speed` before the first frame.
    float FixedSpeed = 5;
    /// The vehicle has hit the taxi and is left to the physics.
    bool hitByCar = false;
    /// The vehicle is moved by its path follower.
    bool followPath = false;
    /// The vehicle is a train.
    bool isTrain = false;
    /// The two looks of a train.
    std::array<engine::Sprite, 2> TrainSprite;
    /// The vehicle ahead in the same lane, its transform and its control.
    engine::Ref<engine::GameObject> PreviousCar;
    engine::Ref<engine::Transform> PreviousCarTransform;
    engine::Ref<EnemyCarControl> previousCarEnemyControl;
    /// Own transform.
    engine::Transform* thisCar = nullptr;
    /// The spawner that made this car, or this train.
    engine::Ref<CarSpawner> CS;
    engine::Ref<TrainSpwaner> TS;
    /// The train's sound source and horn.
    engine::Ref<engine::AudioSource> ASTrain;
    engine::ClipPtr TrainHorn;
    /// The taxi.
    engine::Ref<TargetWalker> Car;
    /// Unit direction of travel, fixed before the first frame.
    engine::Vec3 directionVector;

    /// Follows `_previousCar` from now on.
    void SetPreviousCar(const engine::Ref<engine::GameObject>& _previousCar);
    /// Plays the horn once.
    void BlowHorn();
    /// The direction of travel that a body rotation gives (compared exactly).
    static engine::Vec3 directionFor(float bodyRotation);

    void awake() override;
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    void setTrigger(bool trigger);
};
