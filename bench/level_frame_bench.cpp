// Game logic and physics per fixed step: level 60 headless with the taxi driving and the traffic of all
// its segments running, one frame (one physics step) per iteration. A finished run is built again and
// warmed up, off the clock; a crashed taxi stays where it is while the traffic runs on.
#include "bench/bench_scene.h"
#include "core/GameManager.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "level/GenerateRoad.h"
#include "taxi/TargetWalker.h"

#include <benchmark/benchmark.h>

namespace {

bench::LevelScene drivingLevel() {
    bench::LevelScene level = bench::buildLevel(60);
    for (int segment = 0; segment < 5; ++segment) {
        level.manager->RG->SpawnCarForSegment(segment);
    }
    level.manager->Car->TouchDetected = true;
    // Five seconds, so that the spawners have filled their lanes.
    for (int i = 0; i < 300; ++i) {
        level.world->step(1.0f / 60.0f);
    }
    return level;
}

void levelFrame(benchmark::State& state) {
    bench::LevelScene level = drivingLevel();
    std::uint64_t rebuilds = 0, driving = 0, frames = 0;
    for (auto _ : state) {
        level.world->step(1.0f / 60.0f);
        const TargetWalker* taxi = level.manager->Car.get();
        ++frames;
        driving += taxi && !taxi->GameOver ? 1 : 0;
        if (!taxi || taxi->LevelComplete) {
            state.PauseTiming();
            level = drivingLevel();
            ++rebuilds;
            state.ResumeTiming();
        }
    }
    state.counters["rebuilds"] = static_cast<double>(rebuilds);
    state.counters["driving_share"] = static_cast<double>(driving) / static_cast<double>(frames);
    std::size_t bodies = 0;
    for (engine::GameObject* object : level.world->objects()) {
        bodies += object->activeInHierarchy() && object->getComponent<engine::Rigidbody>() ? 1 : 0;
    }
    state.counters["bodies"] = static_cast<double>(bodies);
}

} // namespace

BENCHMARK(levelFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(3);
