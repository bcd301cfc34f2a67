/*
 * Builds a game world by hand, so that lanes, crossings and vehicles can be stepped without a real
 * level. A test calls `createWorld` first, because the other helpers use the `world`, `cars` and
 * `taxi` it sets up. `makeCrossing` and `makeLane` then lay out the road, `hookUp` gives a
 * crossing its container and the taxi, and `step` advances time. Lanes keep pointers into `cars`,
 * so that list must stay unchanged while they exist.
 */
#pragma once

// A small scene for the traffic components: physics, a recording sound output, an in-memory store,
// a scene manager for the crash record, a taxi, and stand-in car and train templates.

#include "audio/AudioManager.h"
#include "audio/SettingsPanelControl.h"
#include "audio/SoundLibrary.h"
#include "core/GameManager.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/pref_store.h"
#include "taxi/TargetWalker.h"
#include "tests/audio/sound_scene.h"
#include "tests/engine/scoped_services.h"
#include "traffic/CarSpawner.h"
#include "traffic/CrossingControl.h"
#include "traffic/EnemyCarControl.h"
#include "traffic/EnemyCarFollowScript.h"
#include "traffic/TrainSpwaner.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace traffic_test {

using engine::GameObject;
using engine::Vec3;

constexpr float kDt = 1.0f / 60.0f;

class TrafficScene : public ::testing::Test {
protected:
    // Both statics point at a component that `world` owns, so they are cleared before the world
    // goes; otherwise the next test would start with dangling pointers.
    void TearDown() override {
        GameManager::Instance = nullptr;
        CrashRecord::Instance = nullptr;
        world.reset();
    }

    /// Creates the world for the saved level `level`.
    void createWorld(int level = 1, std::uint64_t seed = 1) {
        // Stored before the world exists, so that whatever reads the level during set-up already
        // finds it.
        engine::prefs().setInt("CurrentLevel", level);
        world = std::make_unique<engine::World>(engine::World::Options{.seed = seed});
        engine::World& w = *world;
        physics = &w.addSystem<engine::PhysicsWorld>();
        const test::EffectsSound sound = test::addEffectsSound(w);
        recorder = sound.recorder;
        audio = sound.audio;
        // The manager only records crashes here: it is never activated, so it builds nothing.
        GameObject& managerObject = w.createObject("Game Manager");
        managerObject.setActive(false);
        manager = &managerObject.addComponent<GameManager>(GameManager::LevelTemplates{});
        // One manager serves both roles: the crash record is the same object, not a second one.
        GameManager::Instance = manager;
        CrashRecord::Instance = manager;
        // Thirty units below the origin, clear of lanes laid out around it until a test moves one
        // or the other.
        taxi = &makeTaxi({0, -30, 0});
        manager->Car = *taxi;
        // All 14 templates are added before a lane can take the address of one; a later
        // `push_back` could move the elements and break those pointers.
        for (int k = 0; k < 14; ++k) {
            cars.push_back({"Car " + std::to_string(k), [](GameObject& root) { vehicle(root, false); }});
        }
        train = {"Train", [](GameObject& root) { vehicle(root, true); }};
    }

    /// A traffic vehicle like the content's: tagged, on the "EnemyCar" layer, a body, a trigger box.
    static void vehicle(GameObject& root, bool isTrain) {
        root.setTag("EnemyCar");
        // The layer is looked up by name in the world's physics system, so `PhysicsWorld` must be
        // added before a vehicle is built.
        root.setLayer(root.world().system<engine::PhysicsWorld>()->layers().layer("EnemyCar"));
        root.addComponent<engine::SpriteRenderer>(engine::Sprite::white(), 5);
        root.world()
            .createObject("Shadow", &root.transform())
            .addComponent<engine::SpriteRenderer>(engine::Sprite::white(), 4);
        root.addComponent<engine::Rigidbody>(engine::RigidbodyType::Dynamic);
        // One unit wide and two long for a car, six long for a train.
        root.addComponent<engine::BoxCollider>(Vec3{1.0f, isTrain ? 6.0f : 2.0f, 0}).setTrigger(true);
        auto& control = root.addComponent<EnemyCarControl>();
        if (isTrain) {
            control.isTrain = true;
            control.TrainSprite = {engine::Sprite::white(), engine::Sprite::softDisc()};
            auto& source = root.addComponent<engine::AudioSource>();
            source.clip = SoundLibrary::get().clip("TrainRunning");
            source.loop = true;
            control.ASTrain = source;
            control.TrainHorn = SoundLibrary::get().clip("TrainHorn");
        } else {
            // Only cars carry the follow script, and it starts disabled, so it has no part in the
            // motion until something enables it.
            root.addComponent<EnemyCarFollowScript>().setEnabled(false);
        }
    }

    TargetWalker& makeTaxi(Vec3 at) {
        GameObject& car = world->createObject("Taxi");
        car.setTag("Car");
        car.transform().setPosition(at);
        car.addComponent<engine::Rigidbody>(engine::RigidbodyType::Kinematic);
        // Unlike the vehicles' boxes, this one is not made a trigger.
        car.addComponent<engine::BoxCollider>(Vec3{1.0f, 2.1f, 0});
        return car.addComponent<TargetWalker>();
    }

    /// A lane of `crossing` at `at` facing `rotation`, with `models` of the stand-in cars (the last one the
    /// truck).
    CarSpawner& makeLane(CrossingControl& crossing, Vec3 at, float rotation, int models,
                         std::function<void(CarSpawner&)> configure = {}) {
        GameObject& point = world->createObject("Lane", &crossing.transform());
        // The lane stays inactive during set-up, so the spawner first becomes active with its car
        // list and the caller's settings in place.
        point.setActive(false);
        point.transform().setPosition(at);
        point.transform().setRotation(rotation);
        auto& spawner = point.addComponent<CarSpawner>();
        spawner.EnemmyCars.clear();
        for (int k = 0; k < models; ++k) {
            // Stores an address, not a copy. `models` may be 0 to 14: with 3, the lane gets "Car
            // 0", "Car 1" and "Car 2", the last standing for the truck.
            spawner.EnemmyCars.push_back(&cars[static_cast<std::size_t>(k)]);
        }
        if (configure) {
            configure(spawner);
        }
        point.setActive(true);
        crossing.CarSpawners.emplace_back(spawner);
        return spawner;
    }

    CrossingControl& makeCrossing() {
        GameObject& object = world->createObject("Crossing");
        auto& crossing = object.addComponent<CrossingControl>();
        // Emptied so that the crossing holds only the lanes `makeLane` adds.
        crossing.CarSpawners.clear();
        return crossing;
    }

    void hookUp(CrossingControl& crossing) {
        // Each call creates a new container, and the field keeps only the latest.
        container = &world->createObject("Enemy Cars");
        crossing.setCrossingParameters(*container, *taxi);
    }

    // Each frame advances the world by `kDt`, so `step(60)` is about one second of game time.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->step(kDt);
        }
    }

    std::unique_ptr<engine::World> world;
    engine::PhysicsWorld* physics = nullptr;
    engine::RecordingAudio* recorder = nullptr;
    AudioManager* audio = nullptr;
    // The manager, taxi and container belong to `world` and are valid only until it is reset; the
    // container stays null until `hookUp`.
    GameManager* manager = nullptr;
    TargetWalker* taxi = nullptr;
    GameObject* container = nullptr;
    std::vector<engine::Template> cars;
    engine::Template train;

private:
    // Declared last and so destroyed first, which is fine because `TearDown` has already reset the
    // world by then.
    engine::test::ScopedServices services_;
};

} // namespace traffic_test
