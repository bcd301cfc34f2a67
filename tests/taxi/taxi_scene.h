/*
 * Builds a world whose parts are already wired to each other, then lets a test move time on by
 * fixed frames. SetUp makes what tests share; a test then calls makeRoad, hands the result to
 * makeTaxi and steps. The world owns the objects and components, while the fixture keeps plain
 * pointers that are valid until TearDown. The query helpers read the recorded sounds and the
 * object list without changing them.
 */
#pragma once

// A small game scene around the taxi: physics, a recording sound output, an in-memory store, the HUD,
// progress bar, level-end panel, main camera, a straight road of pieces heading up, and the taxi.

#include "audio/AudioManager.h"
#include "audio/SoundLibrary.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"
#include "level/GenerateRoad.h"
#include "screens/GameCanvasControl.h"
#include "screens/GameOverPanelControl.h"
#include "screens/ProgresBarControl.h"
#include "shared/FollowPath.h"
#include "shared/NodePath.h"
#include "shared/PathPoints.h"
#include "taxi/Cam.h"
#include "taxi/TargetWalker.h"
#include "tests/audio/sound_scene.h"
#include "tests/engine/scoped_services.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace taxi_test {

using engine::GameObject;
using engine::Vec3;

// One frame at 60 a second, so 60 steps are one second of game time.
constexpr float kDt = 1.0f / 60.0f;

class TaxiScene : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>();
        engine::World& w = *world;
        physics = &w.addSystem<engine::PhysicsWorld>();
        const test::EffectsSound sound = test::addEffectsSound(w);
        recorder = sound.recorder;
        audio = sound.audio;

        hud = &w.createObject("Game Canvas").addComponent<GameCanvasControl>();
        GameObject& panel = w.createObject("Game Over Panel");
        hud->GOPC = panel.addComponent<GameOverPanelControl>();
        // Hidden after the HUD has its component, so a test that finds it active knows the run has
        // opened it.
        panel.setActive(false);
        GameObject& barObject = w.createObject("Progress Bar");
        bar = &barObject.addComponent<ProgresBarControl>();
        bar->DropColor = engine::Color::hex(0x34D17F);
        bar->PickUpColor = engine::Color::hex(0xFFD34D);
        GameObject& start = w.createObject("Start Indicator");
        bar->startLevelIndicator = start.addComponent<engine::Image>();
        GameObject& end = w.createObject("End Indicator");
        bar->EndLevelIndicator = end.addComponent<engine::Image>();
        for (int i = 0; i < 5; ++i) {
            w.createObject("Cell", &barObject.transform()).addComponent<engine::Image>();
        }
        hud->PBC = *bar;

        GameObject& cameraObject = w.createObject("Main Camera");
        cameraObject.transform().setPosition({0, 3, -10});
        cameraObject.addComponent<engine::Camera>();
        cam = &cameraObject.addComponent<Cam>();

        // The template's function gives a new root its trail renderer. The taxi gets a pointer to
        // this member, not a copy.
        skid = {"Skid", [](GameObject& root) { root.addComponent<engine::TrailRenderer>(); }};
    }
    // Ends the world while the members are still alive, so objects being destroyed can still reach
    // the services and the skid template.
    void TearDown() override { world.reset(); }

    /// A road of `pieces` straight pieces heading up from (0, 0), each `length` long with `nodes`
    /// path nodes and `segments` samples per curve.
    GameObject& makeRoad(int pieces, float length, int segments = 4, int nodes = 2) {
        engine::World& w = *world;
        GameObject& roads = w.createObject("Roads");
        roads.addComponent<GenerateRoad>();
        for (int k = 0; k < pieces; ++k) {
            GameObject& piece = w.createObject("Piece " + std::to_string(k), &roads.transform());
            // The position is the middle of the piece. With a length of 100, pieces 0 and 1 sit at
            // y = 50 and 150 and cover 0 to 100 and 100 to 200, without a gap.
            piece.transform().setPosition({0, length * (static_cast<float>(k) + 0.5f), 0});
            auto& points = piece.addComponent<PathPoints>();
            GameObject& path = w.createObject("Path", &piece.transform());
            auto& follow = path.addComponent<FollowPath>();
            follow.loop(false);
            follow.segmentsForCurve = segments;
            // The spacing between nodes that includes both ends of the piece, so nodes must be at
            // least 2; with 1 this divides by zero.
            const float step = length / static_cast<float>(nodes - 1);
            for (int n = 0; n < nodes; ++n) {
                GameObject& node = w.createObject("Node", &path.transform());
                // Measured from the middle of the piece. For a length of 100 and three nodes the
                // step is 50 and y runs -50, 0, 50, so the last node of a piece meets the first of
                // the next.
                const float y = -length / 2 + step * static_cast<float>(n);
                node.transform().setLocalPosition({0, y, 0});
                auto& handles = node.addComponent<NodePath>();
                // Handles on the line keep the curve straight (relative to the path object).
                handles.handler1 =
                    node.transform().position() - path.transform().position() - Vec3{0, step / 3, 0};
                // Points up the road, as handler1 points back down it. At a third of the spacing,
                // the handles of two neighbouring nodes do not cross.
                handles.handler2 =
                    node.transform().position() - path.transform().position() + Vec3{0, step / 3, 0};
                // Appended from the bottom up, so the order of the points is the direction of
                // travel.
                follow.points.emplace_back(node.transform());
            }
            points.m_pathController = follow;
        }
        return roads;
    }

    /// The player's taxi at (0, 0) heading up, on `roads`, with a kinematic body and a solid box.
    TargetWalker& makeTaxi(GameObject& roads, bool body = true) {
        // The car is put together while inactive and switched on once its fields and child are in
        // place, so nothing that runs on activation finds it half filled. The HUD, the bar and the
        // camera are then pointed at it; a second call would point them at the newer taxi.
        GameObject& car = world->createObject("Car");
        car.setTag("Car");
        car.setActive(false);
        // Without a body the taxi gets neither rigidbody nor collider, so the two come or go
        // together.
        if (body) {
            car.addComponent<engine::Rigidbody>(engine::RigidbodyType::Kinematic);
            car.addComponent<engine::BoxCollider>(Vec3{1.0f, 2.1f, 0});
        }
        auto& taxi = car.addComponent<TargetWalker>();
        taxi.Character = true;
        taxi.m_running = true;
        // Points into the fixture, which outlives the taxi because TearDown destroys the world
        // first.
        taxi.SkidMark = &skid;
        taxi.SkidMarkColor =
            engine::Gradient::between(engine::Color::hex(0x112233), engine::Color::hex(0x445566));
        taxi.SR = car.addComponent<engine::SpriteRenderer>();
        taxi.LightOffSprite = engine::Sprite::white();
        taxi.LightOnSprite = engine::Sprite::softDisc();
        GameObject& glow = world->createObject("Glow", &car.transform());
        taxi.CarLightShadow = glow;
        taxi.Roads = roads.transform();
        car.setActive(true);
        hud->Car = taxi;
        bar->Car = taxi;
        cam->Car = taxi;
        return taxi;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->step(kDt);
        }
    }
    /// Steps until `done` holds (at most `limit` frames); returns the frames taken, or -1.
    template <class F> int stepUntil(F done, int limit = 6000) {
        // The condition is tested after a step, so even one that already holds costs a frame and
        // gives 1. That keeps the result above zero on success. The default limit of 6000 frames
        // is 100 seconds of game time.
        for (int i = 1; i <= limit; ++i) {
            world->step(kDt);
            if (done()) {
                return i;
            }
        }
        return -1;
    }
    /// One-shot sound names played so far, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const auto& e : recorder->oneShots()) {
            names.push_back(e.name);
        }
        return names;
    }
    /// Time of the first one-shot of that name, or -1.
    double soundTime(const std::string& name) const {
        // The list is in playing order, so the first match is the earliest. A -1 cannot be
        // mistaken for a time, as time starts at zero or later.
        for (const auto& e : recorder->oneShots()) {
            if (e.name == name) {
                return e.time;
            }
        }
        return -1;
    }
    /// Objects named `name`.
    int countNamed(const std::string& name) const {
        int n = 0;
        for (GameObject* o : world->objects()) {
            // Objects marked as destroyed can still be in the world's list and must not count.
            n += o->name() == name && !o->destroyed() ? 1 : 0;
        }
        return n;
    }

    // Declared before the world so that it is destroyed after it, even when TearDown has not run.
    engine::test::ScopedServices services;
    std::unique_ptr<engine::World> world;
    // This pointer and those down to cam refer into the world and dangle once it is reset.
    engine::PhysicsWorld* physics = nullptr;
    engine::RecordingAudio* recorder = nullptr;
    AudioManager* audio = nullptr;
    GameCanvasControl* hud = nullptr;
    ProgresBarControl* bar = nullptr;
    Cam* cam = nullptr;
    engine::Template skid;
};

} // namespace taxi_test
