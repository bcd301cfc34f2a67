// Game logic and physics per fixed step: level 60 of the real game headless, the taxi driven by the
// autoplay bot, the traffic of all its segments switched on, one frame (one physics step) per
// iteration. Only the world's step is timed, not the bot's look at the scene. The taxi is kept out of
// crashes with the flag the second chance uses (contacts still happen, they just do not end the run),
// so every frame is the taxi driving; a finished run is built again and warmed up, off the clock.
#include "bench/bench_scene.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "taxi/TargetWalker.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void levelFrame(benchmark::State& state) {
    bench::BotGame game = bench::busyLevel(60);
    std::uint64_t rebuilds = 0, driving = 0, frames = 0;
    for (auto _ : state) {
        bench::keepTaxiAlive();
        game.bot->beforeFrame();
        const auto begin = std::chrono::steady_clock::now();
        game.world->step(1.0f / 60.0f);
        const auto end = std::chrono::steady_clock::now();
        *game.clock += 1.0f / 60.0f;
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        const TargetWalker* taxi = bench::keepTaxiAlive();
        ++frames;
        driving += taxi && taxi->m_running && !taxi->GameOver ? 1 : 0;
        if (!taxi || taxi->LevelComplete || taxi->GameOver) {
            game.bot.reset(); // the old game goes first: the scene's instances are process-wide
            game.world.reset();
            game = bench::busyLevel(60);
            ++rebuilds;
        }
    }
    state.counters["rebuilds"] = static_cast<double>(rebuilds);
    state.counters["driving_share"] = static_cast<double>(driving) / static_cast<double>(frames);
    std::size_t bodies = 0;
    for (engine::GameObject* object : game.world->objects()) {
        bodies += object->activeInHierarchy() && object->getComponent<engine::Rigidbody>() ? 1 : 0;
    }
    state.counters["bodies"] = static_cast<double>(bodies);
}

} // namespace

BENCHMARK(levelFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2000)->Repetitions(3);
