// The steady frame loop of a busy level: level 60 with traffic moving, drawn offscreen each frame.
// Reports the C++ allocations per frame once the scene has settled; no objects are created here.
#include "bench/alloc_counter.h"
#include "bench/bench_scene.h"
#include "bench/traffic_stand_in.h"
#include "engine/platform_sdl/sdl_app.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

void steadyFrame(benchmark::State& state) {
    static std::unique_ptr<engine::SdlApp> app = engine::SdlApp::open({.headless = true});
    static bench::LevelScene level = [] {
        bench::LevelScene l = bench::buildLevel(60);
        l.world->addSystem<engine::Renderer>(*l.world, app->renderer());
        engine::GameObject* cameraObject = l.world->find("Main Camera");
        if (!cameraObject->getComponent<engine::Camera>()) {
            cameraObject->addComponent<engine::Camera>().orthographicSize = 8;
        }
        bench::addStandInTraffic(*l.world, bench::standInLayout({}), true);
        for (int i = 0; i < 120; ++i) {
            l.world->step(1.0f / 60.0f);
        }
        return l;
    }();
    std::uint64_t frames = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        level.world->step(1.0f / 60.0f);
        ++frames;
    }
    const std::uint64_t allocations = bench::allocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

} // namespace

BENCHMARK(steadyFrame)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(3);
