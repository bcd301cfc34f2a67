/*
 * Builds a miniature level scene from templates made in code, so that road and location building
 * can be tested on simple, predictable pieces. FixtureTemplates fills the template lists, and its
 * spawner and road builder templates hand pointers into those lists to the components they create.
 * LevelScene makes a world, wires a GameManager to the templates, and then either draws lists
 * given by the test or steps one frame to build the stored level. Tests read the outcome from the
 * object tree, where the number ending a name tells which template a copy came from.
 */
#pragma once

// Small stand-in templates for the level build: every road piece is one unit long upwards, every
// point and crossing is an empty object with its component, so tests can read what went where.

#include "core/GameManager.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "level/DropLineControl.h"
#include "level/GenerateRoad.h"
#include "level/LastDestinationControl.h"
#include "level/LevelGenerator.h"
#include "level/LocationControl.h"
#include "level/LocationGenerator.h"
#include "level/ManSpawner.h"
#include "level/PickUpLineControl.h"
#include "screens/GameCanvasControl.h"
#include "shared/FollowPath.h"
#include "shared/IndexControl.h"
#include "shared/NodePath.h"
#include "shared/PathPoints.h"
#include "taxi/Cam.h"
#include "taxi/ManController.h"
#include "taxi/TargetWalker.h"
#include "tests/engine/scoped_services.h"
#include "traffic/CrossingControl.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace level_test {

/// Numbers a template's copies by their name suffix: "Crossing 7" -> 7.
inline int numberOf(const engine::GameObject& object) {
    // Only the text after the last space is parsed, and std::stoi stops at the first character
    // that is not a digit, so a suffix behind the number does no harm. A name with no number there
    // makes it throw, which fails the test.
    const auto& name = object.name();
    return std::stoi(name.substr(name.rfind(' ') + 1));
}

// The templates for the spawner and the road builder capture `this` and take addresses of vector
// elements, so this object must not be copied, moved or have its lists resized once a scene uses
// it.
struct FixtureTemplates {
    std::vector<engine::Template> roads, crossings, pickUps, drops, decos, men;
    engine::Template marker, car, lg, rg, ms, ldc, loGe;

    FixtureTemplates() {
        for (int t = 0; t < 49; ++t) {
            // `t` is captured by value because the lambda runs later, when a copy of the piece is
            // made and the loop variable is gone.
            roads.push_back({"Road " + std::to_string(t), [t](engine::GameObject& root) {
                                 auto& points = root.addComponent<PathPoints>();
                                 // The two gaps of 0.5 add up to the piece's length of one unit
                                 // and match the path below, whose nodes lie half a unit either
                                 // side of the origin.
                                 points.placeGap = {0, 0.5f, 0};
                                 points.nextPlaceGap = {0, 0.5f, 0};
                                 points.PointerPositionLeft = {-2, 0, 0};
                                 points.PointerPositionRight = {2, 0, 0};
                                 points.PointerPositionLeftCrossing = {-2, 1, 0};
                                 points.PointerPositionRightCrossing = {2, 1, 0};
                                 // True for types 4 to 7 and from 12 up; false for 0 to 3 and 8 to
                                 // 11.
                                 points.FixedLocationPointters =
                                     t >= 4 && t != 8 && t != 9 && t != 10 && t != 11;
                                 // The two lists are parallel: the point at x 1 has type index 1
                                 // and the point at x -1 has type index 0.
                                 points.FixedPoints = {{1, 0.25f, 0}, {-1, 0.25f, 0}};
                                 points.FixedPointTypeIndex = {1, 0};
                                 engine::World& w = root.world();
                                 engine::GameObject& path = w.createObject("Path", &root.transform());
                                 auto& follow = path.addComponent<FollowPath>();
                                 follow.loop(false);
                                 for (float y : {-0.5f, 0.5f}) {
                                     engine::GameObject& node = w.createObject("Node", &path.transform());
                                     node.transform().setLocalPosition({0, y, 0});
                                     auto& handles = node.addComponent<NodePath>();
                                     // The handles include the node's own height, so they are not
                                     // offsets from the node: the node at -0.5 gets -0.75 and
                                     // -0.25, the one at 0.5 gets 0.25 and 0.75. With every x at 0
                                     // the path is a straight upward line.
                                     handles.handler1 = {0, y - 0.25f, 0};
                                     handles.handler2 = {0, y + 0.25f, 0};
                                     follow.points.emplace_back(node.transform());
                                 }
                                 points.m_pathController = follow;
                                 // Road types 46, 47 and 48 carry a crossing component themselves,
                                 // besides the separate crossing templates below.
                                 if (t >= 46) {
                                     root.addComponent<CrossingControl>();
                                 }
                             }});
        }
        for (int k = 0; k < 43; ++k) {
            crossings.push_back({"Crossing " + std::to_string(k), [](engine::GameObject& root) {
                                     auto& control = root.addComponent<CrossingControl>();
                                     control.Sign = root.world().createObject("Sign", &root.transform());
                                 }});
        }
        for (int k = 0; k < 5; ++k) {
            pickUps.push_back({"PickUp " + std::to_string(k), [](engine::GameObject& root) {
                                   auto& control = root.addComponent<PickUpLineControl>();
                                   engine::GameObject& stand =
                                       root.world().createObject("IC", &root.transform());
                                   // The pick-up stand is at x 2 and the drop point below at x 3,
                                   // both halfway up a piece, so a test can tell the two apart by
                                   // position alone.
                                   stand.transform().setLocalPosition({2, 0.5f, 0});
                                   stand.transform().setLocalRotation(90);
                                   control.IC = stand.addComponent<IndexControl>();
                               }});
            drops.push_back({"Drop " + std::to_string(k), [](engine::GameObject& root) {
                                 auto& control = root.addComponent<DropLineControl>();
                                 engine::World& w = root.world();
                                 control.IG =
                                     w.createObject("IG", &root.transform()).addComponent<IndexControl>();
                                 engine::GameObject& drop = w.createObject("DropPoint", &root.transform());
                                 drop.transform().setLocalPosition({3, 0.5f, 0});
                                 control.DropPoint = drop;
                                 control.Shade = w.createObject("Shade", &root.transform());
                                 control.Platfrom = w.createObject("Platfrom", &root.transform());
                                 control.joiningPath = w.createObject("joiningPath", &root.transform());
                             }});
            decos.push_back({"Deco " + std::to_string(k), [k](engine::GameObject& root) {
                                 // Only the last decoration, number 4, has a crossing component;
                                 // the other four are bare objects.
                                 if (k == 4) {
                                     root.addComponent<CrossingControl>();
                                 }
                             }});
        }
        for (int k = 0; k < 8; ++k) {
            men.push_back({"Man " + std::to_string(k),
                           [](engine::GameObject& root) { root.addComponent<ManController>(); }});
        }
        marker = {"Marker", [](engine::GameObject& root) { root.addComponent<LocationControl>(); }};
        car = {"Taxi", [](engine::GameObject& root) { root.addComponent<TargetWalker>(); }};
        lg = {"LG", [](engine::GameObject& root) { root.addComponent<LevelGenerator>(); }};
        loGe = {"LoGe", [](engine::GameObject& root) {
                    auto& names = root.addComponent<LocationGenerator>();
                    names.NewYorkLocations = {"A", "B", "C"};
                    names.Location_Index = {0, 1, 2};
                }};
        ms = {"MS", [this](engine::GameObject& root) {
                  auto& spawner = root.addComponent<ManSpawner>();
                  // Any entries the component starts with are dropped, so that index k in the list
                  // is exactly "Man k". The spawner gets pointers, not copies, and `men` has to
                  // outlive it.
                  spawner.Men.clear();
                  for (const auto& man : men) {
                      spawner.Men.push_back(&man);
                  }
              }};
        ldc = {"LDC", [](engine::GameObject& root) {
                   // The copy is left inactive, so it stays switched off until other code
                   // activates it.
                   root.setActive(false);
                   auto& destination = root.addComponent<LastDestinationControl>();
                   // Indexes 1, 2 and 3 hold 2, 3 and 1, so using an index where the looked-up
                   // value belongs gives a different result. Both tables are equal, so it makes no
                   // difference to the result which of them is read.
                   destination.PlacementType = {0, 2, 3, 1, 0, 0, 0, 0, 0, 0};
                   destination.NormalPlacementType = {0, 2, 3, 1, 0, 0, 0, 0, 0, 0};
                   // The monument and name lists have eleven entries each, for indexes 0 to 10.
                   // The scale is filled with 1 because a plain resize would leave it at 0.
                   destination.monumentScale.resize(11, 1.0f);
                   destination.monumentPosition.resize(11);
                   destination.monumentSprite.resize(11);
                   destination.locationNamePosition.resize(11);
                   destination.locationGap.resize(11);
               }};
        rg = {"RG", [this](engine::GameObject& root) {
                  auto& road = root.addComponent<GenerateRoad>();
                  // As with the spawner, the lists are emptied first so that a road type or
                  // crossing number is also the index of its template here.
                  road.Roads.clear();
                  for (const auto& t : roads) {
                      road.Roads.push_back(&t);
                  }
                  road.crossings.clear();
                  for (const auto& t : crossings) {
                      road.crossings.push_back(&t);
                  }
                  road.pickUpLines.clear();
                  road.DropLines.clear();
                  road.Decos.clear();
                  for (int k = 0; k < 5; ++k) {
                      road.pickUpLines.push_back(&pickUps[static_cast<std::size_t>(k)]);
                      road.DropLines.push_back(&drops[static_cast<std::size_t>(k)]);
                      road.Decos.push_back(&decos[static_cast<std::size_t>(k)]);
                  }
                  road.LocationPoint = &marker;
              }};
    }
};

/// A game scene on the fixture templates, set up by a GameManager but not yet started.
class LevelScene : public ::testing::Test {
protected:
    /// Creates the scene objects and the manager (its set-up runs at once).
    void createScene(std::uint64_t seed = 1) {
        // Calling this again replaces the whole world, so pointers a test kept from the earlier
        // scene are no longer valid; the members below are all set anew.
        world_ = std::make_unique<engine::World>(engine::World::Options{.seed = seed});
        engine::World& w = *world_;
        canvas = &w.createObject("Canvas").addComponent<GameCanvasControl>();
        camera = &w.createObject("Camera").addComponent<Cam>();
        garage = &w.createObject("Garage").addComponent<ManController>();
        finish = &w.createObject("Finish marker");
        finish->setTag("Finish");
        engine::GameObject& root = w.createObject("Game Manager");
        // The object is inactive while the manager is added, so that its canvas, camera and garage
        // references are in place before activation runs the set-up.
        root.setActive(false);
        manager = &root.addComponent<GameManager>(GameManager::LevelTemplates{
            &templates.car, &templates.lg, &templates.rg, &templates.ms, &templates.ldc, &templates.loGe});
        manager->GCC = *canvas;
        manager->MC = *camera;
        manager->GaC = engine::Ref<engine::Component>(static_cast<engine::Component*>(garage));
        root.setActive(true);
    }

    /// Builds the given lists directly (bypassing the level table).
    void buildLists(std::vector<std::int32_t> types, std::vector<std::int32_t> codes,
                    std::uint64_t seed = 1) {
        // The manager's set-up has already created LG and RG when this returns, so the lists can
        // be filled and drawn at once. No frame is stepped, which keeps the start step from
        // building the stored level instead.
        createScene(seed);
        manager->LG->RoadType = std::move(types);
        manager->LG->crossingIndex = std::move(codes);
        manager->RG->DrawRoad();
    }

    /// Runs the start step, which builds the stored level.
    void startLevel(int level, std::uint64_t seed = 1) {
        // The level number has to be stored before the step below, in which the manager's start
        // reads it.
        engine::prefs().setInt("CurrentLevel", level);
        createScene(seed);
        world_->step(1.0f / 60.0f);
    }

    GenerateRoad& road() { return *manager->RG; }
    /// Road types of the builder's children, in order.
    std::vector<int> pieceTypes() {
        // Each child must have a name ending in a number: children "Road 0" and "Road 46" give {0,
        // 46}.
        std::vector<int> types;
        for (engine::Transform* child : road().transform().children()) {
            types.push_back(numberOf(child->gameObject()));
        }
        return types;
    }
    // An object with the container's name must exist, because the result of the search is used
    // directly.
    std::vector<engine::GameObject*> childrenOf(const char* container) {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* child : world_->find(container)->transform().children()) {
            out.push_back(&child->gameObject());
        }
        return out;
    }
    // There is one entry per child in child order, so positions here match the children of LoGe.
    std::vector<LocationControl*> markers() {
        std::vector<LocationControl*> out;
        for (engine::Transform* child : manager->LoGe->transform().children()) {
            out.push_back(child->gameObject().getComponent<LocationControl>());
        }
        return out;
    }

    // Declared before the world so that it is destroyed after it: components in the world keep
    // pointers into these lists.
    FixtureTemplates templates;
    std::unique_ptr<engine::World> world_;
    // These point at objects owned by the world and are null until createScene has run.
    GameCanvasControl* canvas = nullptr;
    Cam* camera = nullptr;
    ManController* garage = nullptr;
    engine::GameObject* finish = nullptr;
    GameManager* manager = nullptr;

private:
    engine::test::ScopedServices services_;
};

} // namespace level_test
