/*
 * Casts three rays from the object each frame, 1.5 units ahead and 1 unit to either side, and
 * passes every result to `GiveBeep`, which filters them down to newly met traffic cars.
 */
#include "traffic/EnemyCarDetector.h"

#include "audio/AudioManager.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "taxi/TargetWalker.h"

void EnemyCarDetector::start() {
    if (auto* physics = world().system<engine::PhysicsWorld>()) {
        layer_mask = physics->layers().mask("EnemyCar");
    }
}

void EnemyCarDetector::update() {
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!activateRayCasting || !physics) {
        return;
    }
    const engine::Vec3 origin = transform().position();
    const engine::Vec3 up = transform().up();
    const engine::Vec3 right = transform().right();
    // Nothing moves between the three rays: the physics is brought up to date once for them.
    const engine::PhysicsWorld::Ray rays[] = {
        {origin, up, 1.5f}, {origin, -right, 1.0f}, {origin, right, 1.0f}};
    engine::RaycastHit hits[std::size(rays)];
    physics->raycast(rays, hits, layer_mask);
    for (const engine::RaycastHit& hit : hits) {
        GiveBeep(hit);
    }
}

void EnemyCarDetector::GiveBeep(const engine::RaycastHit& hit) {
    if (!hit) {
        return;
    }
    // The horn stays quiet once the level is complete or the game is over.
    if (TargetWalker* taxi = Car.get(); taxi && (taxi->LevelComplete || taxi->GameOver)) {
        return;
    }
    engine::GameObject& other = hit.collider->gameObject();
    if (!other.compareTag("EnemyCar")) {
        return;
    }
    // The last car is remembered even after the rays lose it, so meeting the same car again gives
    // no second beep unless another car came between.
    if (RayCastHitCar.get() != &other) {
        if (AudioManager* audio = AudioManager::Instance.get()) {
            audio->playSFX("Beep", 0.5f);
        }
        RayCastHitCar = other;
    }
}
