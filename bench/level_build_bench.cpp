// Level build: every table level from scratch (scene, templates instantiated, road laid, markers
// placed, first frame run). Destroying the world is left out of the time.
#include "bench/bench_scene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <vector>

namespace {

void levelBuild(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::size_t pieces = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        bench::LevelScene scene = bench::buildLevel(level);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        pieces = scene.pieces;
        benchmark::DoNotOptimize(scene.manager);
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    // The middle build in milliseconds: a build that waited for a CPU moves the mean, not this.
    if (!times.empty()) {
        const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
        std::nth_element(times.begin(), middle, times.end());
        state.counters["build_median_ms"] = *middle * 1e3;
    }
}

} // namespace

BENCHMARK(levelBuild)
    ->DenseRange(1, 60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.05)
    ->Repetitions(5);
