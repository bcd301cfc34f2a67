// Headless autoplay speed: a whole level of the real game played by the bot from the start-up scene
// to the next level's load (playLevels, fixed seed, no drawing), as simulated seconds per wall-clock
// second. The game data is loaded once, off the clock; each run gets a fresh in-memory store.
#include "bench/bench_scene.h"
#include "core/AutoplayRun.h"
#include "engine/store/pref_store.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void autoplayLevel(benchmark::State& state) {
    const GameData& data = bench::gameData();
    AutoplayOptions options;
    options.firstLevel = options.lastLevel = static_cast<int>(state.range(0));
    options.seed = 1;
    double simulated = 0, wall = 0;
    bool completed = true;
    for (auto _ : state) {
        auto previous = engine::installPrefs(engine::PrefStore::inMemory());
        const auto begin = std::chrono::steady_clock::now();
        const AutoplayReport report = playLevels(options, data);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        engine::installPrefs(std::move(previous));
        state.SetIterationTime(seconds);
        wall += seconds;
        for (const AutoplayAttempt& attempt : report.attempts) {
            simulated += attempt.seconds;
        }
        completed = completed && report.completed;
    }
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
    state.counters["sim_seconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["completed"] = completed ? 1 : 0;
}

} // namespace

BENCHMARK(autoplayLevel)
    ->Arg(10)
    ->Arg(60)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3);
