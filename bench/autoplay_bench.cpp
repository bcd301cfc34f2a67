// Headless autoplay speed: a whole level of the real game played by the bot (the perfect player, 0, or
// the person's model, 1) from the start-up scene to the next level's load (playLevels, fixed seed, no
// drawing), as simulated seconds per wall-clock second. The game data is loaded once, off the clock; each run
// gets a fresh in-memory store. autoplaySplit plays the same level in the same way (bot, then world step,
// each frame) from the game scene until the level is complete and times the bot and the game apart.
#include "bench/bench_scene.h"
#include "bot/AutoplayRun.h"
#include "core/GameManager.h"
#include "engine/store/pref_store.h"
#include "taxi/TargetWalker.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void autoplayLevel(benchmark::State& state) {
    const GameData& data = bench::gameData();
    AutoplayOptions options;
    options.firstLevel = options.lastLevel = static_cast<int>(state.range(0));
    options.seed = 1;
    options.player = state.range(1) ? AutoPlayer::Player::Human : AutoPlayer::Player::Perfect;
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

void autoplaySplit(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr float kFrame = 1.0f / 60.0f;
    double bot = 0, game = 0, simulated = 0, plans = 0, driven = 0;
    for (auto _ : state) {
        const double spent = bot + game;
        auto previous = engine::installPrefs(engine::PrefStore::inMemory());
        {
            bench::BotGame play =
                bench::botGame(static_cast<int>(state.range(0)), 1, nullptr,
                               state.range(1) ? AutoPlayer::Player::Human : AutoPlayer::Player::Perfect);
            // Ten simulated minutes at most, as an autoplay attempt.
            for (int frame = 0; frame < 36000; ++frame) {
                const TargetWalker* taxi = GameManager::Instance ? GameManager::Instance->Car.get() : nullptr;
                if (taxi && taxi->LevelComplete) {
                    break;
                }
                const auto begin = Clock::now();
                play.bot->beforeFrame();
                const auto looked = Clock::now();
                play.world->step(kFrame);
                const auto end = Clock::now();
                *play.clock += kFrame;
                bot += std::chrono::duration<double>(looked - begin).count();
                game += std::chrono::duration<double>(end - looked).count();
                simulated += kFrame;
            }
            plans += static_cast<double>(play.bot->plansMade());
            driven += static_cast<double>(play.bot->framesDriven());
        }
        engine::installPrefs(std::move(previous));
        state.SetIterationTime(bot + game - spent);
    }
    state.counters["sim_per_wall"] = simulated / (bot + game);
    state.counters["sim_per_game_wall"] = simulated / game;
    state.counters["bot_share"] = bot / (bot + game);
    state.counters["plans_per_frame"] = driven > 0 ? plans / driven : 0;
}

/// Both levels with both players, one run per repetition, three repetitions, timed by hand.
void levels(benchmark::internal::Benchmark* b) {
    b->Args({10, 0})->Args({10, 1})->Args({60, 0})->Args({60, 1});
    b->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1)->Repetitions(3);
}

} // namespace

BENCHMARK(autoplaySplit)->Apply(levels);
BENCHMARK(autoplayLevel)->Apply(levels);
