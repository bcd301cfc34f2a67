// Level build: every table level from scratch (scene, templates instantiated, road laid, markers
// placed, first frame run). Destroying the world is left out of the time.
#include "bench/bench_scene.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void levelBuild(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::size_t pieces = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        bench::LevelScene scene = bench::buildLevel(level);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        pieces = scene.pieces;
        benchmark::DoNotOptimize(scene.manager);
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}

} // namespace

BENCHMARK(levelBuild)
    ->DenseRange(1, 60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.05)
    ->Repetitions(5);
