#include "bench/bench_scene.h"

#include "core/GameManager.h"
#include "engine/physics/physics_world.h"
#include "engine/store/pref_store.h"
#include "level/GenerateRoad.h"
#include "level/content/LevelContent.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

const LevelContent& content() {
    static const std::unique_ptr<LevelContent> loaded = [] {
        engine::installPrefs(engine::PrefStore::inMemory());
        ContentErrors errors;
        auto c = LevelContent::load(CURBSIDE_SOURCE_DIR, errors);
        if (!c) {
            for (const std::string& message : errors.messages()) {
                std::fprintf(stderr, "%s\n", message.c_str());
            }
            std::fprintf(stderr, "curbside_bench: content did not load\n");
            std::exit(1);
        }
        return c;
    }();
    return *loaded;
}

LevelScene buildLevel(int level, std::uint64_t seed) {
    const LevelContent& c = content();
    engine::prefs().setInt("CurrentLevel", level);
    LevelScene scene;
    scene.world = std::make_unique<engine::World>(engine::World::Options{.seed = seed});
    scene.world->addSystem<engine::PhysicsWorld>();
    scene.manager = &c.buildScene(*scene.world);
    scene.world->step(1.0f / 60.0f);
    if (const GenerateRoad* road = scene.manager->RG.get()) {
        scene.pieces = road->record().pieces.size();
    }
    return scene;
}

} // namespace bench
