/*
 * Runs one lane of cross traffic as a chain of timed spawns. `awake` builds a shuffled pool of
 * models and sets the gap bounds; `SpawnCar` then places a car at the spawner's position and
 * schedules itself again. A straight lane creates one car per pool entry and afterwards reuses
 * those cars in creation order, while a path lane creates a new car at each spawn. `stopSpawnCar`
 * breaks the chain but leaves placed cars alone.
 */
#include "traffic/CarSpawner.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/pref_store.h"
#include "shared/FollowPath.h"
#include "traffic/EnemyCarControl.h"
#include "traffic/EnemyCarFollowScript.h"

#include <algorithm>
#include <span>

namespace {

/// Takes a newly made flyover car out of the taxi's way: drawn above it, passing through, unheard.
void liftOverRoad(engine::GameObject& car) {
    if (auto* sprite = car.getComponent<engine::SpriteRenderer>()) {
        sprite->setSortingOrder(12);
    }
    if (car.transform().childCount() > 0) {
        if (auto* sprite = car.transform().getChild(0).gameObject().getComponent<engine::SpriteRenderer>()) {
            sprite->setSortingOrder(11);
        }
    }
    if (auto* box = car.getComponent<engine::BoxCollider>()) {
        box->setTrigger(true);
    }
    // Multiplies the current scale, so a second call on the same car would enlarge it again.
    car.transform().setLocalScale(car.transform().localScale() * 1.1f);
    car.setLayer(0);
}

} // namespace

void CarSpawner::awake() {
    if (!fixedSpwanRate) {
        spawnRateMin = 1.6f;
        SpawnRateMax = 2.6f;
    }
    const int level = engine::prefs().getInt("CurrentLevel");
    const int models = static_cast<int>(EnemmyCars.size());
    // The last model is held back for `spawnTruck`. At level 12 with 20 models, 12 / 5 + 9 gives
    // 11 ordinary cars; with no models n is -1 and the loop is skipped.
    const int n = std::min(level / 5 + 9, models - 1);
    for (int i = 0; i < n; ++i) {
        CarsToSpawn.push_back(EnemmyCars[static_cast<std::size_t>(i)]);
    }
    if (spawnTruck && models > 0) {
        CarsToSpawn.push_back(EnemmyCars.back());
    }
    spawnRange = static_cast<std::int32_t>(CarsToSpawn.size());
    world().random().shuffle(std::span<const engine::Template*>(CarsToSpawn));
    if (level >= 11 && !fixedSpwanRate) {
        // Level 11 takes 0.01 s off both bounds; from the defaults, level 60 takes off 0.5 s and
        // reaches both floors.
        const float d = static_cast<float>(level - 10) * 0.01f;
        spawnRateMin = std::max(spawnRateMin - d, 1.1f);
        SpawnRateMax = std::max(SpawnRateMax - d, 2.1f);
    }
}

void CarSpawner::SpawnCar() {
    const std::int32_t r = spawnRange;
    const std::int32_t k = currentSpawnNumber;
    const bool pathLane = followPath && m_pathController;
    engine::World& w = world();
    engine::Random& random = w.random();

    engine::GameObject* car = nullptr;
    const bool create = pathLane || k < r;
    if (create) {
        const engine::Template* model = k >= 0 && k < r ? CarsToSpawn[static_cast<std::size_t>(k)] : nullptr;
        if (!model) {
            return;
        }
        engine::Transform* parent = EnemyCarsContainer ? &EnemyCarsContainer->transform() : nullptr;
        car = &w.instantiate(*model, transform().position(), transform().rotation(), parent);
        if (auto* control = car->getComponent<EnemyCarControl>()) {
            control->CS = *this;
        }
        CarsSpawned.emplace_back(*car);
    } else if (r > 0) {
        // With three cars, spawns 3, 4 and 5 reuse cars 0, 1 and 2.
        car = CarsSpawned[static_cast<std::size_t>(k % r)].get();
    }
    if (!car) {
        // Leaving here also skips the `invoke` below, so an empty pool ends the chain.
        return;
    }
    EnemyCar = *car;
    // In a straight lane k < r holds only for a car just created, so recycled cars are not lifted
    // twice.
    if (isFlyOver && k < r) {
        liftOverRoad(*car);
    }
    car->transform().setPosition(transform().position());
    car->transform().setRotation(transform().rotation());

    const float s = random.range(MinCarSpeed, MaxCarSpeed);
    auto* control = car->getComponent<EnemyCarControl>();
    if (control && !followPath) {
        control->speed = s;
    }
    if (control && previousCar) {
        control->SetPreviousCar(previousCar);
    }
    previousCar = *car;
    if (pathLane) {
        if (auto* follower = car->getComponent<EnemyCarFollowScript>()) {
            follower->pathController = m_pathController;
            follower->setEnabled(true);
            follower->running = true;
            follower->speed = 5;
        }
        if (control) {
            control->followPath = true;
        }
    }
    car->setActive(true);

    SpawnRate = random.range(spawnRateMin, SpawnRateMax);
    // A slower than average car gets a longer gap. With bounds 1.6 and 2.6 the sum is at least
    // 3.2, so the cap makes it exactly 2.6.
    if (s < (MinCarSpeed + MaxCarSpeed) * 0.5f) {
        SpawnRate = std::min(random.range(spawnRateMin, SpawnRateMax) + spawnRateMin, SpawnRateMax);
    }
    currentSpawnNumber = pathLane && k >= r - 1 ? 0 : k + 1;
    invoke("SpawnCar", SpawnRate, [this] { SpawnCar(); });
}

void CarSpawner::stopSpawnCar() {
    cancelInvoke();
}

void CarSpawner::ChangeSpawnRate(float minSpawnRate, float MaxSpawnRate) {
    if (fixedSpwanRate) {
        return;
    }
    // Applies from the next `SpawnCar`; a spawn already scheduled keeps its gap.
    spawnRateMin = std::max(minSpawnRate, 1.1f);
    SpawnRateMax = std::max(MaxSpawnRate, 2.1f);
}
