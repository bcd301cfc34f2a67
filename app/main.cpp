// Curbside front end. For now it runs the engine's headless loop; the windowed game comes later.
#include "app/ad_demo.h"
#include "engine/core/headless_loop.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/native_host.h"
#include "engine/services/scripted_host.h"
#include "engine/services/settings.h"
#include "engine/store/pref_store.h"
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
              "  --set KEY=VALUE   a platform setting (switch.origin, leaderboard.android, browser.command)\n"
              "  --host-reply R    how the headless advert host ends adverts: rewarded, closed or never\n"
              "  --remote-switch   ask the remote switch endpoint for the advert switches at start\n"
              "  --ad-demo         a screen with a rewarded-video button served by the desktop advert host\n"
              "  --ad-request      with --ad-demo: press the video button at the first frame\n"
              "  --screenshot FILE with --ad-demo: write the last frame as PNG"
              "  --help            show this help");
}

bool parseNumber(std::string_view text, std::uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t frames = 600;
    std::uint64_t seed = 1;
    std::string dataDir;
    auto hostReply = engine::ScriptedHost::Reply::Rewarded;
    bool remoteSwitch = false;
    bool adDemo = false;
    bool headless = false;
    bool framesGiven = false;
    AdDemoOptions demo;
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
            headless = true;
        } else if (arg == "--ad-demo") {
            adDemo = true;
        } else if (arg == "--ad-request") {
            demo.autoRequest = true;
        } else if (arg == "--screenshot") {
            const char* v = value(arg);
            if (!v) {
                return 2;
            }
            demo.screenshot = v;
        } else if (arg == "--frames" || arg == "--seed") {
            framesGiven = framesGiven || arg == "--frames";
            const char* v = value(arg);
            if (!v || !parseNumber(v, arg == "--frames" ? frames : seed)) {
                std::fprintf(stderr, "curbside: bad value for %s\n", argv[i - (v ? 1 : 0)]);
                return 2;
            }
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
        } else if (arg == "--data-dir") {
            const char* v = value(arg);
            if (!v) {
                return 2;
            }
            dataDir = v;
        } else {
            std::fprintf(stderr, "curbside: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
    }

    engine::installPrefs(
        engine::PrefStore::open(dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(dataDir)));
    if (adDemo) {
        demo.headless = headless;
        demo.frames = framesGiven ? frames : 0;
        const int rc = runAdDemo(demo);
        engine::prefs().flush();
        return rc;
    }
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
