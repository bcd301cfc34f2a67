/*
 * Moves a traffic vehicle in fixed steps and reacts to what it touches. Travel direction and
 * cruising speed are captured once in start(); each fixedUpdate() then picks the speed from the
 * vehicle ahead and writes the body's velocity. Trigger areas along the lane switch the collider
 * between solid and pass-through and take the vehicle off the road at the end. A solid contact
 * with the taxi sets `hitByCar`, which ends the steering, and reports the crossing and the vehicle
 * to CrashRecord.
 */
#include "traffic/EnemyCarControl.h"

#include "audio/SettingsPanelControl.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "taxi/TargetWalker.h"
#include "traffic/CarSpawner.h"
#include "traffic/CrashRecord.h"
#include "traffic/EnemyCarFollowScript.h"
#include "traffic/TrainSpwaner.h"

#include <algorithm>

namespace {

// Measured from centre to centre, so it includes half of both vehicles.
constexpr float kFollowDistance = 2.5f;
constexpr float kTrainLoudDistance = 13.0f;
constexpr float kTrainLoudVolume = 0.75f;
// From the loud volume of 0.75 this takes 1.5 seconds to reach silence.
constexpr float kTrainFadePerSecond = 0.5f;

} // namespace

// Exact comparison: anything but -90, 90 and -180 means up, so +180 would send a car up, not down.
// Spawn points must carry exactly these values.
engine::Vec3 EnemyCarControl::directionFor(float bodyRotation) {
    if (bodyRotation == -90.0f) {
        return {1, 0, 0};
    }
    if (bodyRotation == 90.0f) {
        return {-1, 0, 0};
    }
    if (bodyRotation == -180.0f) {
        return {0, -1, 0};
    }
    return {0, 1, 0};
}

void EnemyCarControl::SetPreviousCar(const engine::Ref<engine::GameObject>& _previousCar) {
    PreviousCar = _previousCar;
    engine::GameObject* ahead = _previousCar.get();
    // A null car clears all three references, and the vehicle then cruises at its own speed.
    PreviousCarTransform = ahead ? engine::Ref<engine::Transform>(ahead->transform()) : nullptr;
    previousCarEnemyControl = ahead ? ahead->getComponent<EnemyCarControl>() : nullptr;
}

void EnemyCarControl::BlowHorn() {
    if (engine::AudioSource* source = ASTrain.get(); source && TrainHorn) {
        source->playOneShot(TrainHorn);
    }
}

void EnemyCarControl::awake() {
    thisCar = &transform();
}

void EnemyCarControl::onEnable() {
    if (isTrain) {
        if (auto* sprite = gameObject().getComponent<engine::SpriteRenderer>()) {
            sprite->sprite = TrainSprite[static_cast<std::size_t>(world().random().range(0, 2))];
        }
        // A train starts as a trigger, so it touches nothing solidly until it enters an enabler
        // area.
        setTrigger(true);
        invoke("BlowHorn", 0.75f, [this] { BlowHorn(); });
    }
    Car = CrashRecord::Instance ? CrashRecord::Instance->Car : engine::Ref<TargetWalker>{};
}

void EnemyCarControl::start() {
    rb = gameObject().getComponent<engine::Rigidbody>();
    directionVector = directionFor(rb ? rb->rotation() : transform().rotation());
    // For a vehicle without a path, fixedUpdate() restores `speed` from this value, so a speed
    // assigned later lasts only if `FixedSpeed` is changed with it.
    FixedSpeed = speed;
}

void EnemyCarControl::fixedUpdate() {
    const float dt = world().time().fixedDeltaTime;
    if (isTrain) {
        if (engine::AudioSource* source = ASTrain.get()) {
            if (!SettingsPanelControl::audioAllowed()) {
                source->setVolume(0);
            } else if (TargetWalker* taxi = Car.get();
                       taxi && engine::distance(transform().position(), taxi->transform().position()) <
                                   kTrainLoudDistance) {
                source->setVolume(kTrainLoudVolume);
            } else {
                // The fade only lowers the volume: a train muted by the settings stays silent
                // until it is near the taxi again.
                source->setVolume(std::max(source->volume() - kTrainFadePerSecond * dt, 0.0f));
            }
        }
    }
    if (!followPath) {
        engine::Transform* ahead = PreviousCarTransform.get();
        EnemyCarControl* aheadControl = previousCarEnemyControl.get();
        if (PreviousCar && ahead && aheadControl &&
            engine::distance(ahead->position(), transform().position()) < kFollowDistance) {
            // This copies the speed the leader has now, which may itself be copied, so a slow car
            // holds back the whole queue behind it.
            speed = aheadControl->speed;
        } else {
            speed = FixedSpeed;
        }
    }
    // After a crash the velocity is left alone, or this write would cancel the push of the
    // collision at every step.
    if (!hitByCar && !followPath) {
        if (engine::Rigidbody* body = rb.get()) {
            body->setVelocity(directionVector * speed);
        }
    }
}

void EnemyCarControl::onTriggerEnter(engine::Collider& other) {
    const engine::GameObject& area = other.gameObject();
    if (area.compareTag("EnemyCarDestroyer")) {
        // Path cars are destroyed for good; the others are merely switched off, which leaves the
        // object for its spawner to place again.
        if (followPath) {
            world().destroy(gameObject());
        }
        gameObject().setActive(false);
    }
    if (area.compareTag("TrainCollisionEnabler")) {
        setTrigger(false);
    }
    if (area.compareTag("TrainCollisionDisabler")) {
        setTrigger(true);
    }
}

void EnemyCarControl::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider || !collision.collider->gameObject().compareTag("Car")) {
        return;
    }
    CrashRecord* manager = CrashRecord::Instance;
    TrainSpwaner* trains = TS.get();
    CarSpawner* spawner = CS.get();
    // The flag sits on the taxi, which all crossings share, so the first crossing to hit it stays
    // recorded.
    if (trains && trains->Car && !trains->Car->DeadCrossingSet) {
        trains->Car->DeadCrossingSet = true;
        if (manager) {
            manager->DeadCrossing = trains->CC;
        }
    } else if (spawner && spawner->Car && !spawner->Car->DeadCrossingSet) {
        spawner->Car->DeadCrossingSet = true;
        if (manager) {
            manager->DeadCrossing = spawner->CC;
        }
    }
    if (!isTrain) {
        if (auto* follower = gameObject().getComponent<EnemyCarFollowScript>()) {
            follower->running = false;
        }
    }
    // Later contacts of the same vehicle end here, which keeps it from being listed twice.
    if (hitByCar) {
        return;
    }
    hitByCar = true;
    if (isTrain && trains) {
        trains->StopSpawnTrain();
    }
    if (manager) {
        manager->HitByCarEnemy.emplace_back(gameObject());
    }
}

void EnemyCarControl::setTrigger(bool trigger) {
    if (auto* box = gameObject().getComponent<engine::BoxCollider>()) {
        box->setTrigger(trigger);
    }
}
