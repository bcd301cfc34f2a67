// Curbside front end. For now it runs the engine's headless loop, or shows the art demo scene in a
// window or as a screenshot; the windowed game comes later.
#include "app/ad_demo.h"
#include "app/demo_scene.h"
#include "engine/core/headless_loop.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform_sdl/sdl_app.h"
#include "engine/render/renderer.h"
#include "engine/services/native_host.h"
#include "engine/services/scripted_host.h"
#include "engine/services/settings.h"
#include "engine/store/pref_store.h"
#include "engine/ui/event_system.h"
#include "level/content/LevelContent.h"
#include "level/content/LevelDump.h"
#include "platform/AdsManagerInfo.h"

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
              "  --content-dir DIR where content/ and assets/ are (default: the game data)\n"
              "  --check-content   load and cross-check all content, print every error\n"
              "  --dump-level N    build level N headless (with --seed) and print it as JSON\n"
              "  --demo            show the art demo scene in a window (Escape quits)\n"
              "  --screenshot FILE draw the demo scene offscreen and write it as a PNG\n"
              "  --size WxH        window or screenshot size in pixels (default 540x960)\n"
              "  --set KEY=VALUE   a platform setting (switch.origin, leaderboard.android, browser.command)\n"
              "  --host-reply R    how the headless advert host ends adverts: rewarded, closed or never\n"
              "  --remote-switch   ask the remote switch endpoint for the advert switches at start\n"
              "  --ad-demo         a rewarded-video button served by the desktop advert host (with\n"
              "                    --screenshot: offscreen, after --frames frames)\n"
              "  --ad-request      with --ad-demo: press the video button at the first frame\n"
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
int runDemo(engine::SdlApp::Options options, const std::string& screenshot) {
    if (screenshot.empty()) {
        options.configFile = engine::defaultPlayerConfigPath();
    }
    auto app = engine::SdlApp::open(options);
    if (!app) {
        return 1;
    }
    engine::World world;
    world.addSystem<engine::Input>(world);
    world.addSystem<engine::EventSystem>(world);
    auto& renderer = world.addSystem<engine::Renderer>(world, app->renderer());
    buildDemoScene(world, engine::assetsDir() / "art");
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
        if (!app->paused()) {
            world.step(1.0f / 60.0f);
        }
        app->present();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t frames = 600;
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string contentDir;
    bool checkContent = false;
    std::uint64_t dumpLevelNumber = 0;
    std::string screenshot;
    bool demo = false;
    engine::SdlApp::Options window;
    auto hostReply = engine::ScriptedHost::Reply::Rewarded;
    bool remoteSwitch = false;
    bool adDemo = false;
    bool framesGiven = false;
    AdDemoOptions adOptions;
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
            framesGiven = framesGiven || arg == "--frames";
            const char* v = value(arg);
            if (!v || !parseNumber(v, arg == "--frames" ? frames : seed)) {
                std::fprintf(stderr, "curbside: bad value for %s\n", argv[i - (v ? 1 : 0)]);
                return 2;
            }
        } else if (arg == "--check-content") {
            checkContent = true;
        } else if (arg == "--dump-level") {
            const char* v = value(arg);
            if (!v || !parseNumber(v, dumpLevelNumber) || dumpLevelNumber == 0 || dumpLevelNumber > 1000000) {
                std::fprintf(stderr, "curbside: bad value for --dump-level\n");
                return 2;
            }
        } else if (arg == "--content-dir") {
            const char* v = value(arg);
            if (!v) {
                return 2;
            }
            contentDir = v;
        } else if (arg == "--data-dir") {
            const char* v = value(arg);
            if (!v) {
                return 2;
            }
            dataDir = v;
        } else if (arg == "--set") {
            const char* v = value(arg);
            if (!v || !engine::settings().parseAssignment(v)) {
                std::fprintf(stderr, "curbside: --set needs KEY=VALUE\n");
                return 2;
            }
        } else if (arg == "--host-reply") {
            const char* v = value(arg);
            if (!v || !engine::parseScriptedReply(v, hostReply)) {
                std::fprintf(stderr, "curbside: --host-reply takes rewarded, closed or never\n");
                return 2;
            }
        } else if (arg == "--remote-switch") {
            remoteSwitch = true;
        } else if (arg == "--ad-demo") {
            adDemo = true;
        } else if (arg == "--ad-request") {
            adOptions.autoRequest = true;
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

    if (checkContent || dumpLevelNumber > 0) {
        // Content tools never touch the saved progress.
        engine::installPrefs(engine::PrefStore::inMemory());
        ContentErrors errors;
        auto content = LevelContent::load(
            contentDir.empty() ? engine::dataRoot() : std::filesystem::path(contentDir), errors);
        if (checkContent) {
            content->check(errors);
        }
        for (const std::string& message : errors.messages()) {
            std::fprintf(stderr, "%s\n", message.c_str());
        }
        if (!errors.empty()) {
            std::fprintf(stderr, "curbside: %zu content error(s)\n", errors.messages().size());
            return 1;
        }
        if (dumpLevelNumber > 0) {
            std::puts(dumpLevel(*content, static_cast<int>(dumpLevelNumber), seed).c_str());
        } else {
            std::puts("curbside: content ok");
        }
        return 0;
    }
    if (adDemo) {
        engine::installPrefs(engine::PrefStore::open(dataDir.empty() ? engine::defaultDataDir()
                                                                     : std::filesystem::path(dataDir)));
        adOptions.window = window;
        adOptions.window.headless = !screenshot.empty();
        adOptions.screenshot = screenshot;
        adOptions.frames = framesGiven ? frames : (screenshot.empty() ? 0 : 90);
        return runAdDemo(adOptions);
    }
    if (demo || !screenshot.empty()) {
        window.headless = !screenshot.empty();
        return runDemo(window, screenshot);
    }

    engine::installPrefs(
        engine::PrefStore::open(dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(dataDir)));
    engine::installNativeHost(std::make_unique<engine::ScriptedHost>(hostReply));
    engine::World world(engine::World::Options{.seed = seed});
    if (remoteSwitch) {
        auto& bridge = world.createObject("AdsManager").addComponent<AdsManagerInfo>();
        bridge.startRoutine(bridge.RequestServer());
    }
    engine::log::info("running headless for " + std::to_string(frames) + " frames (seed " +
                      std::to_string(seed) + "); the windowed game is not built yet");
    const auto ran = engine::runHeadless(world, frames);
    engine::prefs().flush();
    std::printf("curbside: ran %llu frames, %.2f s of game time\n", static_cast<unsigned long long>(ran),
                world.time().time);
    return 0;
}
