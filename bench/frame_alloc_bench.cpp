// The steady frame loop of a busy level: level 60 of the real game with the bot driving (kept out of
// crashes) and the traffic of all segments switched on, drawn offscreen at 540 x 960 every frame.
// Counts the C++ allocations of each frame and tells the frames in which objects came, went or were
// switched on or off (traffic spawning and recycling, skid marks, smoke), and the frame after, where
// the new ones start, from the rest, whose budget is zero.
// CURBSIDE_ALLOC_TRACE=N prints the call stacks of the first N allocations of the measured frames, and
// for each frame whether objects came or went (the trace makes the run slow and its timings meaningless).
#include "bench/alloc_counter.h"
#include "bench/bench_scene.h"
#include "engine/platform_sdl/sdl_app.h"
#include "engine/render/screen.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

/// The live objects and whether each is active, sorted, to tell in which frames objects came, went or
/// were switched on or off.
std::vector<std::pair<engine::GameObject*, bool>> objectStates(const engine::World& world) {
    std::vector<std::pair<engine::GameObject*, bool>> states;
    for (engine::GameObject* object : world.objects()) {
        states.emplace_back(object, object->activeInHierarchy());
    }
    std::sort(states.begin(), states.end());
    return states;
}

void steadyFrame(benchmark::State& state) {
    engine::Screen::setSize(540, 960);
    static std::unique_ptr<engine::SdlApp> app =
        engine::SdlApp::open({.width = 540, .height = 960, .headless = true});
    // Built for each repetition: the game's scene instances are process-wide, one game at a time.
    bench::BotGame game = bench::busyLevel(60, app->renderer());
    const char* trace = std::getenv("CURBSIDE_ALLOC_TRACE");
    int traceLeft = trace ? std::atoi(trace) : 0;
    std::uint64_t frames = 0, churning = 0, allocations = 0, steadyAllocations = 0;
    auto before = objectStates(*game.world);
    bool churnBefore = false;
    for (auto _ : state) {
        bench::keepTaxiAlive();
        game.bot->beforeFrame();
        bench::traceAllocations(traceLeft);
        const std::uint64_t start = bench::allocationCount();
        game.world->step(1.0f / 60.0f);
        const std::uint64_t made = bench::allocationCount() - start;
        bench::traceAllocations(0);
        *game.clock += 1.0f / 60.0f;
        state.PauseTiming();
        auto after = objectStates(*game.world);
        const bool changed = before != after;
        const bool churn = changed || churnBefore;
        churnBefore = changed;
        before.swap(after);
        state.ResumeTiming();
        ++frames;
        allocations += made;
        if (churn) {
            ++churning;
        } else {
            steadyAllocations += made;
        }
        if (traceLeft > 0) {
            std::fprintf(stderr, "frame %llu: %llu allocations, %s\n",
                         static_cast<unsigned long long>(frames), static_cast<unsigned long long>(made),
                         churn ? "objects changed" : "no object changed");
            traceLeft = std::max<int>(0, traceLeft - static_cast<int>(made));
        }
    }
    const auto perFrame = [](std::uint64_t n, std::uint64_t d) {
        return d ? static_cast<double>(n) / static_cast<double>(d) : 0.0;
    };
    state.counters["allocs_per_frame"] = perFrame(allocations, frames);
    state.counters["allocs_per_steady_frame"] = perFrame(steadyAllocations, frames - churning);
    state.counters["object_frames"] = perFrame(churning, frames);
}

} // namespace

BENCHMARK(steadyFrame)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(3);
