// Curbside front end: reads the command line and starts the mode it asks for.
#include "app/ad_demo.h"
#include "app/content_tools.h"
#include "app/demo_scene.h"
#include "app/garage_demo.h"
#include "app/options.h"
#include "app/page.h"
#include "app/play.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/services/desktop_host.h"
#include "engine/services/native_host.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "platform/AdsManagerInfo.h"
#include "platform/Const.h"
#include "text/LangMgr.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Shared by the demo modes: naming a screenshot file is what makes them run offscreen.
engine::SdlApp::Options windowOptions(const CommandLine& options) {
    engine::SdlApp::Options window;
    window.width = options.width;
    window.height = options.height;
    window.headless = !options.screenshot.empty();
    return window;
}

/// Asks the remote switch endpoint once, headless, waiting for the answer in paced frames (the request
/// gives up after 10 s), and logs the switches in force; 1 when no answer came.
int runRemoteSwitch(const CommandLine& options) {
    // With the store in memory, this run leaves the saved progress alone.
    engine::installPrefs(engine::PrefStore::inMemory());
    engine::installNativeHost(std::make_unique<engine::ScriptedHost>());
    engine::World world(engine::World::Options{.seed = options.seed});
    auto& bridge = world.createObject("AdsManager").addComponent<AdsManagerInfo>();
    const auto request = bridge.startRoutine(bridge.RequestServer());
    // A guard only: the request itself ends within its 10 s bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(11);
    // Polls the routine by its id, since only stepping the world moves it forward.
    while (world.routines().running(request.id()) && std::chrono::steady_clock::now() < deadline) {
        world.step(1.0f / 60.0f);
        // Sleeping about as long as each step simulates keeps game time level with real time;
        // without it the loop would race ahead of the network's answer.
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    const auto on = [](bool value) { return value ? "1" : "0"; };
    engine::log::info(
        std::string(bridge.serverAnswered ? "remote switch applied: " : "remote switch: no answer, kept: ") +
        "adShow " + on(Const::adShow) + ", permanent_banner " + on(Const::permanent_banner) +
        ", forceToExit " + on(Const::forceToExit) + ", autoVedio " + on(Const::autoVedio));
    // Tells a script whether the logged values came from the server or are the ones already in
    // force.
    return bridge.serverAnswered ? 0 : 1;
}

// The order of the tests below is the priority between modes: with both --check-content and
// --demo, the check runs and the scene is not shown. The information options come first and return
// before the language choice is stored.
int run(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("curbside " CURBSIDE_VERSION);
        return 0;
    }
    if (options.man) {
        std::fputs(manPage().c_str(), stdout);
        return 0;
    }
    // Handed over before any mode starts, so the game and the demos alike can pick it up; without
    // --lang the stored choice stands.
    if (!options.language.empty()) {
        LangMgr::Instance().storeAtNextLoad(options.language == "zh");
    }
#ifdef CURBSIDE_WEB
    // The browser build: the data is packed into the page's file system.
    setenv("CURBSIDE_ASSETS", "/curbside", 0);
    if (inPage()) {
        return runPageGame(options);
    }
#endif
    if (options.checkContent || options.dumpLevel > 0) {
        return runContentTools(options);
    }
    if (options.remoteSwitch) {
        return runRemoteSwitch(options);
    }
    if (options.adDemo) {
        AdDemoOptions demo;
        demo.window = windowOptions(options);
        demo.autoRequest = options.adRequest;
        demo.screenshot = options.screenshot;
        // An explicit --frames wins. Otherwise a screenshot is taken after 90 frames, or 1.5 s,
        // and a window gets 0, which runAdDemo reads as no limit.
        demo.frames = options.framesGiven ? options.frames : (options.screenshot.empty() ? 0 : 90);
        // runAdDemo does not install a store itself, so it is done here; runGarageDemo brings its
        // own.
        engine::installPrefs(engine::PrefStore::inMemory());
        return runAdDemo(demo);
    }
    if (!options.garageView.empty()) {
        GarageDemoOptions garage;
        garage.window = windowOptions(options);
        garage.view = options.garageView;
        garage.contentDir =
            options.contentDir.empty() ? engine::dataRoot() : std::filesystem::path(options.contentDir);
        // Zero leaves the choice to runGarageDemo: 120 frames offscreen, no limit in a window.
        garage.frames = options.framesGiven ? options.frames : 0;
        garage.screenshot = options.screenshot;
        return runGarageDemo(garage);
    }
    if (options.demo) {
        return runDemo(windowOptions(options), options.screenshot);
    }
    // No demo mode was chosen by now, so a screenshot here is one of the game itself.
    if (options.headless || !options.screenshot.empty()) {
        return runHeadlessGame(options);
    }
    return runWindowedGame(options);
}

} // namespace

int main(int argc, char** argv) {
    const int status = run(argc, argv);
    // What went to standard output (help, a level dump, the content check) must have arrived.
    if (std::string error; !engine::stdoutWritten(error)) {
        std::fprintf(stderr, "curbside: cannot write to standard output: %s\n", error.c_str());
        // A failure keeps its own status: 2 stays 2, while 0 turns into 1 because the output was
        // lost.
        return status != 0 ? status : 1;
    }
    return status;
}
