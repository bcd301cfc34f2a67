// Whole levels in the headless loop, with the content's taxi and traffic: holding the screen blindly
// ends in a crash; a driver that watches the cross traffic gets through every crossing.

#include "core/GameManager.h"
#include "core/GameScene.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/store/pref_store.h"
#include "level/GenerateRoad.h"
#include "level/content/LevelContent.h"
#include "shared/FollowPath.h"
#include "shared/PathPoints.h"
#include "taxi/TargetWalker.h"
#include "tests/level/content_fixture.h"
#include "traffic/CarSpawner.h"
#include "traffic/CrossingControl.h"
#include "traffic/EnemyCarControl.h"
#include "traffic/TrainSpwaner.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::Vec3;

using content_test::kSourceRoot;
constexpr float kDt = 1.0f / 60.0f;

class TrafficRunTest : public content_test::ContentFixture {
protected:
    void TearDown() override { world_.reset(); }

    void startLevel(int level, std::uint64_t seed) {
        world_.reset();
        services_.use(engine::PrefStore::inMemory()); // a fresh store: a finish moves the counters on
        engine::prefs().setInt("CurrentLevel", level);
        // The game clock stands in for the real one, so that a run replays exactly.
        world_ = std::make_unique<engine::World>(
            engine::World::Options{.seed = seed, .realClock = [this] { return clock_; }});
        world_->addSystem<engine::PhysicsWorld>();
        manager_ = &buildLevelScene(*world_, *content_);
        step();
        taxi_ = manager_->Car.get();
        ASSERT_NE(taxi_, nullptr);
        // Every piece's point list, as the taxi follows it, to foresee where the taxi will be.
        pieces_.clear();
        for (engine::Transform* piece : manager_->RG->transform().children()) {
            FollowPath& path = *piece->gameObject().getComponent<PathPoints>()->m_pathController;
            pieces_.push_back(path.GetBerzierPoints(path.segmentsForCurve));
        }
    }

    /// The taxi's motion replayed frame by frame: its speed rule and its leg-by-leg walk along the
    /// pieces' point lists (reaching a point costs a frame), from the taxi's present state.
    struct TaxiSim {
        const std::vector<std::vector<Vec3>>* pieces;
        const TargetWalker* taxi;
        std::size_t piece;
        std::size_t node;
        float time, legLength, speed;
        Vec3 legStart, at, heading;
        bool done = false;

        void frame(bool hold) {
            if (hold) {
                speed = std::min(speed + taxi->accelarateRate * kDt, taxi->m_MaxSpeed);
            } else if (speed != 0) {
                speed = std::max(speed - kDt * (taxi->decclerateRate * speed + 20), taxi->m_MinSpeed);
            }
            if (done) {
                return;
            }
            time = legLength > 0 ? std::clamp(time + kDt * speed / legLength, 0.0f, 1.0f) : 1.0f;
            const std::vector<Vec3>* list = &(*pieces)[piece];
            if (time >= 1) {
                time = 0;
                legStart = at;
                if (++node >= list->size()) {
                    if (++piece >= pieces->size()) {
                        done = true;
                        return;
                    }
                    list = &(*pieces)[piece];
                    node = 0;
                    legLength = list->empty() ? 0 : engine::distance(legStart, list->front());
                    return;
                }
                legLength = engine::distance(legStart, (*list)[node]);
            }
            const Vec3 target = (*list)[node];
            if (engine::distance(target, legStart) > 1e-4f) {
                heading = (target - legStart).normalized();
            }
            at = engine::lerp(legStart, target, time);
        }
    };

    TaxiSim taxiNow() const {
        TaxiSim sim{&pieces_,
                    taxi_,
                    static_cast<std::size_t>(std::max(taxi_->nextRoad - 1, 0)),
                    static_cast<std::size_t>(std::max(taxi_->m_currentNode, 0)),
                    taxi_->m_time,
                    taxi_->m_currentDistance,
                    taxi_->m_speed,
                    taxi_->m_lastStartPoint,
                    taxi_->transform().position(),
                    taxi_->transform().up()};
        sim.done = sim.piece >= pieces_.size() || sim.node >= pieces_[sim.piece].size();
        return sim;
    }

    void step() {
        clock_ += kDt;
        world_->step(kDt);
    }

    /// Steps until the level ends (finish or crash), `drive` setting the touch before each frame.
    template <class Drive> void run(Drive drive, int frames) {
        for (int i = 0; i < frames && !taxi_->GameOver && !taxi_->LevelComplete; ++i) {
            taxi_->TouchDetected = drive();
            step();
        }
    }

    /// Every traffic car on the road that can hit the taxi (flyover cars are on the default layer).
    std::vector<EnemyCarControl*> traffic() const {
        std::vector<EnemyCarControl*> out;
        for (engine::GameObject* object : world_->findAllWithTag("EnemyCar")) {
            auto* control = object->getComponent<EnemyCarControl>();
            if (control && object->activeInHierarchy() && object->layer() != 0 && !control->hitByCar) {
                out.push_back(control);
            }
        }
        return out;
    }

    /// The driver: tries plans "let go for r seconds, then hold" (r from 0 up) against the cars'
    /// straight-line motion over the next seconds and holds now when the best plan starts by holding.
    bool decide() const {
        const Vec3 start = taxi_->transform().position();
        struct Car {
            Vec3 p, v;
        };
        std::vector<Car> cars;
        for (EnemyCarControl* car : traffic()) {
            const Vec3 v = car->followPath ? car->transform().up() * 5.0f : car->directionVector * car->speed;
            if (engine::distance(car->transform().position(), start) < 25) {
                cars.push_back({car->transform().position(), v});
            }
        }
        // The cars each nearby lane will send next: its latest car's age tells when the next one comes.
        for (const auto& placed : manager_->RG->record().crossings) {
            auto* crossing = placed.object ? placed.object->getComponent<CrossingControl>() : nullptr;
            if (!crossing || engine::distance(placed.object->transform().position(), start) > 25) {
                continue;
            }
            for (const auto& ref : crossing->CarSpawners) {
                CarSpawner* lane = ref.get();
                if (!lane || !lane->EnemyCar || lane->isFlyOver) {
                    continue;
                }
                const Vec3 origin = lane->transform().position();
                const Vec3 direction = EnemyCarControl::directionFor(lane->transform().rotation());
                auto* newest = lane->EnemyCar->getComponent<EnemyCarControl>();
                const float age = engine::distance(lane->EnemyCar->transform().position(), origin) /
                                  std::max(newest->speed, 0.1f);
                for (float next : {lane->SpawnRate - age, lane->SpawnRate - age + lane->spawnRateMin}) {
                    const Vec3 v = direction * lane->MaxCarSpeed;
                    cars.push_back({origin - v * std::max(next, 0.0f), v});
                }
            }
        }
        constexpr float kHorizon = 5.0f;
        // The time of the first contact under a plan, or the horizon when there is none.
        auto firstContact = [&](float holdFirst, float releaseFor) {
            TaxiSim sim = taxiNow();
            for (int f = 0; static_cast<float>(f) * kDt < kHorizon; ++f) {
                const float t = static_cast<float>(f) * kDt;
                sim.frame(t < holdFirst || t >= holdFirst + releaseFor);
                if (f % 2 != 0) {
                    continue; // the cars are checked every other frame
                }
                const Vec3 taxiAt = sim.at, heading = sim.heading;
                for (const Car& car : cars) {
                    const Vec3 d = car.p + car.v * t - taxiAt;
                    const float along = std::abs(engine::dot(d, heading));
                    const float side = std::abs(d.x * heading.y - d.y * heading.x);
                    const bool across = std::abs(engine::dot(car.v.normalized(), heading)) < 0.5f;
                    // Both bodies as boxes with a margin: the taxi along its heading, the car along its lane.
                    const float alongReach = (across ? 1.05f + 0.65f : 1.05f + 1.3f) + 0.3f;
                    const float sideReach = (across ? 0.5f + 1.3f : 0.5f + 0.65f) + 0.35f;
                    if (along < alongReach && side < sideReach) {
                        return t;
                    }
                }
            }
            return kHorizon;
        };
        // Plans: hold for h, let go for r, then hold; the first clear one wins, else the latest contact.
        float best = -1;
        bool bestHoldsNow = true;
        for (float r = 0; r <= 3.0f; r += 0.1f) {
            for (float h = 0; h <= 1.0f; h += 0.25f) {
                const float contact = firstContact(h, r);
                const bool holdsNow = h > 0 || r == 0;
                if (contact >= kHorizon) {
                    return holdsNow;
                }
                if (contact > best) {
                    best = contact;
                    bestHoldsNow = holdsNow;
                }
                if (r == 0) {
                    break; // without a release, h changes nothing
                }
            }
        }
        return bestHoldsNow;
    }

    std::unique_ptr<engine::World> world_;
    GameManager* manager_ = nullptr;
    TargetWalker* taxi_ = nullptr;
    double clock_ = 0;
    std::vector<std::vector<Vec3>> pieces_;
};

TEST_F(TrafficRunTest, HoldingDownAtFullSpeedEndsInACrash) {
    startLevel(3, 2); // holding down meets a car here (at some seeds the taxi slips through)
    run([] { return true; }, 60 * 240);
    ASSERT_TRUE(taxi_->GameOver);
    EXPECT_FALSE(taxi_->LevelComplete);
    EXPECT_TRUE(taxi_->DeadCrossingSet);
    ASSERT_NE(manager_->DeadCrossing.get(), nullptr);
    ASSERT_FALSE(manager_->HitByCarEnemy.empty());
    // The car that hit the taxi belongs to the recorded crossing.
    auto* first = manager_->HitByCarEnemy.front()->getComponent<EnemyCarControl>();
    ASSERT_NE(first, nullptr);
    CrossingControl* own = first->CS ? first->CS->CC.get() : first->TS ? first->TS->CC.get() : nullptr;
    EXPECT_EQ(own, manager_->DeadCrossing.get());
}

TEST_F(TrafficRunTest, WatchingTheTrafficGetsThroughEveryCrossingOfLevelOne) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        startLevel(1, seed);
        const auto& crossings = manager_->RG->record().crossings;
        ASSERT_EQ(crossings.size(), 3u);
        run([&] { return decide(); }, 60 * 300);
        EXPECT_FALSE(taxi_->GameOver);
        EXPECT_TRUE(taxi_->LevelComplete);
        // Every crossing had cars and the taxi went past each of them.
        for (const auto& placed : crossings) {
            auto* control = placed.object->getComponent<CrossingControl>();
            ASSERT_NE(control, nullptr);
            std::size_t cars = 0;
            for (const auto& lane : control->CarSpawners) {
                cars += lane->CarsSpawned.size();
            }
            EXPECT_GT(cars, 0u);
            EXPECT_GT(taxi_->transform().position().y, placed.object->transform().position().y);
        }
    }
}

// Cars come only around the taxi: once it passes the second pick-up line, the crossings behind it (the
// first segment) send no more cars, while those of the stretch it drives into keep theirs coming.
TEST_F(TrafficRunTest, CrossingsBehindTheTaxiSendNoCarsAfterTheSecondPickUp) {
    startLevel(2, 1); // two passengers; three crossings before the first drop-off, three after it
    GenerateRoad& road = *manager_->RG;
    ASSERT_FALSE(road.FirstCrossings.empty());
    ASSERT_FALSE(road.SeccondCrossings.empty());
    auto secondPickUpPassed = [&] {
        return taxi_->MenDropped == 1 && taxi_->pickUpAction && !taxi_->dropAction;
    };
    for (int i = 0; i < 60 * 240 && !taxi_->GameOver && !secondPickUpPassed(); ++i) {
        taxi_->TouchDetected = decide();
        step();
    }
    ASSERT_FALSE(taxi_->GameOver);
    ASSERT_TRUE(secondPickUpPassed());

    // A lane has sent a car when its latest car or its count changes.
    struct Lane {
        const CarSpawner* spawner;
        const engine::GameObject* car;
        std::int32_t count;
        int sent = 0;
    };
    auto lanesOf = [](const std::vector<engine::Ref<CrossingControl>>& segment) {
        std::vector<Lane> lanes;
        for (const auto& crossing : segment) {
            for (const auto& spawner : crossing->CarSpawners) {
                lanes.push_back({spawner.get(), spawner->EnemyCar.get(), spawner->currentSpawnNumber});
            }
        }
        return lanes;
    };
    std::vector<Lane> behind = lanesOf(road.FirstCrossings), ahead = lanesOf(road.SeccondCrossings);
    for (int i = 0; i < 60 * 10; ++i) {
        taxi_->TouchDetected = !taxi_->GameOver && decide();
        step();
        for (std::vector<Lane>* lanes : {&behind, &ahead}) {
            for (Lane& lane : *lanes) {
                if (lane.spawner->EnemyCar.get() != lane.car ||
                    lane.spawner->currentSpawnNumber != lane.count) {
                    ++lane.sent;
                    lane.car = lane.spawner->EnemyCar.get();
                    lane.count = lane.spawner->currentSpawnNumber;
                }
            }
        }
    }
    int sentBehind = 0, sentAhead = 0;
    for (const Lane& lane : behind) {
        sentBehind += lane.sent;
    }
    for (const Lane& lane : ahead) {
        sentAhead += lane.sent;
    }
    EXPECT_EQ(sentBehind, 0);
    EXPECT_GT(sentAhead, 0);
}

} // namespace
