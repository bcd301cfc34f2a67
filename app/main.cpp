// Curbside front end. For now it runs the engine's headless loop; the windowed game comes later.
#include "engine/core/headless_loop.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "level/content/LevelContent.h"
#include "level/content/LevelDump.h"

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
              "  --content-dir DIR where content/ and assets/ are (default: the current directory)\n"
              "  --check-content   load and cross-check all content, print every error\n"
              "  --dump-level N    build level N headless (with --seed) and print it as JSON\n"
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
    std::string contentDir = ".";
    bool checkContent = false;
    std::uint64_t dumpLevelNumber = 0;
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
        } else {
            std::fprintf(stderr, "curbside: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
    }

    if (checkContent || dumpLevelNumber > 0) {
        // Content tools never touch the saved progress.
        engine::installPrefs(engine::PrefStore::inMemory());
        ContentErrors errors;
        auto content = LevelContent::load(contentDir, errors);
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
