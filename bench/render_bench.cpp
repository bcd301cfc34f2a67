// One frame of a busy scene (level 60 with traffic in view and the HUD) drawn offscreen by the
// software renderer, against the same sprite list drawn with plain SDL calls.
#include "bench/bench_scene.h"
#include "bench/sdl_capture.h"
#include "bench/traffic_stand_in.h"
#include "core/GameManager.h"
#include "engine/core/world.h"
#include "engine/platform_sdl/sdl_app.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "level/GenerateRoad.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

// Members are destroyed in reverse order, so the level's world goes before the app whose SDL
// renderer it draws with. The recorded sprites only point at textures and do not own them.
struct RenderScene {
    std::unique_ptr<engine::SdlApp> app;
    bench::LevelScene level;
    engine::Renderer* renderer = nullptr;
    std::vector<bench::DrawCommand> sprites;
    engine::Color background;
};

/// Where the busy part of level 60 is: its middle crossing, where the camera looks.
engine::Vec3 busySpot(const bench::LevelScene& level) {
    // The search starts at the middle and goes forward to the first crossing that has an object:
    // with 7 crossings it tries 3, 4, 5 and 6. If none has one, the origin is returned.
    const auto& crossings = level.manager->RG->record().crossings;
    for (std::size_t i = crossings.size() / 2; i < crossings.size(); ++i) {
        if (crossings[i].object) {
            return crossings[i].object->transform().position();
        }
    }
    return {};
}

// Scenes are built once per width and then shared by both benchmarks and their repetitions. The
// height is not part of the key, so two sizes of equal width would get the same scene.
RenderScene& scene(int width, int height) {
    static std::map<int, RenderScene> scenes;
    auto [it, fresh] = scenes.try_emplace(width);
    RenderScene& s = it->second;
    if (!fresh) {
        return s;
    }
    engine::SdlApp::Options options;
    options.width = width;
    options.height = height;
    options.headless = true;
    s.app = engine::SdlApp::open(options);
    if (!s.app) {
        std::fprintf(stderr, "curbside_bench: no offscreen renderer\n");
        std::exit(1);
    }
    s.level = bench::buildLevel(60);
    engine::World& world = *s.level.world;
    s.renderer = &world.addSystem<engine::Renderer>(world, s.app->renderer());
    // Drawing is called by hand below, so a world step must not draw a frame of its own.
    s.renderer->drawOnFrameEnd = false;
    const engine::Vec3 spot = busySpot(s.level);
    engine::GameObject* cameraObject = world.find("Main Camera");
    auto* camera = cameraObject->getComponent<engine::Camera>();
    if (!camera) {
        camera = &cameraObject->addComponent<engine::Camera>();
        camera->orthographicSize = 8;
    }
    cameraObject->transform().setPosition({spot.x, spot.y, -10});
    // Crossings are 8 units apart, so starting 8 below the spot puts the three at -8, 0 and +8
    // around it.
    bench::addStandInTraffic(world, bench::standInLayout(spot + engine::Vec3{0, -8}, 3, 3), true);
    // A few frames run before the capture, so that the recorded frame is not the scene's first.
    for (int i = 0; i < 3; ++i) {
        world.step(1.0f / 60.0f);
        s.renderer->draw();
    }
    s.background = camera->backgroundColor;
    bench::startCapture();
    s.renderer->draw();
    s.sprites = bench::stopCapture();
    // SDL queues draw calls; flushing here keeps the captured frame's work out of the first timed
    // iteration.
    SDL_RenderFlush(s.app->renderer());
    if (const char* dir = std::getenv("CURBSIDE_BENCH_PNG")) {
        s.renderer->savePng(std::filesystem::path(dir) /
                            ("render_" + std::to_string(width) + "x" + std::to_string(height) + ".png"));
    }
    return s;
}

void renderEngine(benchmark::State& state) {
    RenderScene& s = scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        s.renderer->draw();
        // Without the flush the queued drawing could fall outside the iteration that asked for it.
        SDL_RenderFlush(s.app->renderer());
    }
    state.counters["sprites"] = static_cast<double>(s.sprites.size());
}

void renderRaw(benchmark::State& state) {
    RenderScene& s = scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SDL_Renderer* r = s.app->renderer();
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128 and 1.0 becomes 255. Channels must
    // lie within 0 to 1.
    auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
    for (auto _ : state) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, byte(s.background.r), byte(s.background.g), byte(s.background.b), 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        bench::replay(r, s.sprites);
        SDL_RenderFlush(r);
    }
    state.counters["sprites"] = static_cast<double>(s.sprites.size());
}

} // namespace

BENCHMARK(renderEngine)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->Repetitions(5);
BENCHMARK(renderRaw)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->Repetitions(5);
