// Game logic and physics per fixed step: level 60 headless with the taxi driving and traffic running,
// one frame (one physics step) per iteration. A finished or crashed run is built again, off the clock.
#include "bench/bench_scene.h"
#include "bench/traffic_stand_in.h"
#include "core/GameManager.h"
#include "engine/core/world.h"
#include "taxi/TargetWalker.h"

#include <benchmark/benchmark.h>

namespace {

bench::LevelScene drivingLevel() {
    bench::LevelScene level = bench::buildLevel(60);
    bench::addStandInTraffic(*level.world, bench::standInLayout({}), false);
    level.manager->Car->TouchDetected = true;
    return level;
}

void levelFrame(benchmark::State& state) {
    bench::LevelScene level = drivingLevel();
    std::uint64_t rebuilds = 0;
    for (auto _ : state) {
        level.world->step(1.0f / 60.0f);
        const TargetWalker* taxi = level.manager->Car.get();
        if (!taxi || taxi->LevelComplete || taxi->GameOver) {
            state.PauseTiming();
            level = drivingLevel();
            ++rebuilds;
            state.ResumeTiming();
        }
    }
    state.counters["rebuilds"] = static_cast<double>(rebuilds);
}

} // namespace

BENCHMARK(levelFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.3)->Repetitions(5);
