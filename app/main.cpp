// Curbside front end. For now it runs the engine's headless loop, or shows the art demo scene in a
// window or as a screenshot; the windowed game comes later.
#include "app/demo_scene.h"
#include "engine/core/headless_loop.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform_sdl/sdl_app.h"
#include "engine/render/renderer.h"
#include "engine/store/pref_store.h"
#include "engine/ui/event_system.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void printHelp() {
    std::puts("usage: curbside [options]\n"
              "  --headless        run without a window (the only mode so far)\n"
              "  --frames N        frames to run headless (default 600)\n"
              "  --seed N          random seed, for replaying a run (default 1)\n"
              "  --data-dir DIR    where progress is saved (default $XDG_DATA_HOME/curbside)\n"
              "  --demo            show the art demo scene in a window (Escape quits)\n"
              "  --screenshot FILE draw the demo scene offscreen and write it as a PNG\n"
              "  --size WxH        window or screenshot size in pixels (default 540x960)\n"
              "  --help            show this help");
}

bool parseNumber(std::string_view text, std::uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

bool parseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    std::uint64_t w = 0, h = 0;
    if (x == std::string_view::npos || !parseNumber(text.substr(0, x), w) ||
        !parseNumber(text.substr(x + 1), h) || w == 0 || h == 0 || w > 8192 || h > 8192) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

/// Shows the demo scene: offscreen into `screenshot` when it is set, otherwise in a window until closed.
int runDemo(const engine::SdlApp::Options& options, const std::string& screenshot) {
    auto app = engine::SdlApp::open(options);
    if (!app) {
        return 1;
    }
    engine::World world;
    world.addSystem<engine::Input>(world);
    world.addSystem<engine::EventSystem>(world);
    auto& renderer = world.addSystem<engine::Renderer>(world, app->renderer());
    buildDemoScene(world, std::filesystem::path(CURBSIDE_ASSETS_DIR) / "art");
    if (!screenshot.empty()) {
        renderer.drawOnFrameEnd = false;
        for (int i = 0; i < 60; ++i) {
            world.step(1.0f / 60.0f);
        }
        renderer.draw();
        if (!renderer.savePng(screenshot)) {
            std::fprintf(stderr, "curbside: cannot write %s\n", screenshot.c_str());
            return 1;
        }
        std::printf("curbside: wrote %s\n", screenshot.c_str());
        return 0;
    }
    auto* input = world.system<engine::Input>();
    while (app->pumpEvents(world) && !input->backKeyDown()) {
        world.step(1.0f / 60.0f);
        app->present();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t frames = 600;
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string screenshot;
    bool demo = false;
    engine::SdlApp::Options window;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "curbside: %.*s needs a value\n", static_cast<int>(name.size()),
                             name.data());
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            printHelp();
            return 0;
        } else if (arg == "--headless") {
        } else if (arg == "--frames" || arg == "--seed") {
            const char* v = value(arg);
            if (!v || !parseNumber(v, arg == "--frames" ? frames : seed)) {
                std::fprintf(stderr, "curbside: bad value for %s\n", argv[i - (v ? 1 : 0)]);
                return 2;
            }
        } else if (arg == "--data-dir") {
            const char* v = value(arg);
            if (!v) {
                return 2;
            }
            dataDir = v;
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--screenshot") {
            const char* v = value(arg);
            if (!v) {
                return 2;
            }
            screenshot = v;
        } else if (arg == "--size") {
            const char* v = value(arg);
            if (!v || !parseSize(v, window.width, window.height)) {
                std::fprintf(stderr, "curbside: --size needs WxH, for example 540x960\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "curbside: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
    }

    if (demo || !screenshot.empty()) {
        window.headless = !screenshot.empty();
        return runDemo(window, screenshot);
    }

    engine::installPrefs(
        engine::PrefStore::open(dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(dataDir)));
    engine::World world(engine::World::Options{.seed = seed});
    engine::log::info("running headless for " + std::to_string(frames) + " frames (seed " +
                      std::to_string(seed) + "); the windowed game is not built yet");
    const auto ran = engine::runHeadless(world, frames);
    engine::prefs().flush();
    std::printf("curbside: ran %llu frames, %.2f s of game time\n", static_cast<unsigned long long>(ran),
                world.time().time);
    return 0;
}
