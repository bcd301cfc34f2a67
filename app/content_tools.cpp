/*
 * Loads all game content, prints each collected error to stderr and then either dumps one level or
 * confirms that the content is fine. Preferences are switched to memory before anything loads,
 * which keeps saved progress out of it.
 */
#include "app/content_tools.h"

#include "app/options.h"
#include "bot/LevelDump.h"
#include "core/GameSetup.h"
#include "engine/core/paths.h"
#include "engine/store/pref_store.h"
#include "level/content/LevelContent.h"
#include "shared/ContentErrors.h"

#include <cstdio>

int runContentTools(const CommandLine& options) {
    engine::installPrefs(engine::PrefStore::inMemory());
    ContentErrors errors;
    // The check loads what the game loads, through the same code: a file it passes starts the game.
    const GameData data = GameData::load(
        options.contentDir.empty() ? engine::dataRoot() : std::filesystem::path(options.contentDir), errors);
    for (const std::string& message : errors.messages()) {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    // Testing data.content as well guards the dereference in dumpLevel below.
    if (!data.content || !errors.empty()) {
        std::fprintf(stderr, "curbside: %zu content error(s)\n", errors.messages().size());
        return 1;
    }
    // Zero means no dump was asked for, as the option accepts levels from 1.
    if (options.dumpLevel > 0) {
        std::puts(dumpLevel(*data.content, options.dumpLevel, options.seed).c_str());
    } else {
        std::puts("curbside: content ok");
    }
    return 0;
}
