/*
 * Sets up headless games for the benchmarks in two ways. buildLevel builds one level's scene with
 * physics alone, while botGame runs the game's own systems and scenes with a bot, and busyLevel
 * adds traffic to that. Both take the level through the "CurrentLevel" preference, so it must be
 * written before the scene is built. Their data is loaded once and shared; a failed load prints
 * its messages and ends the process.
 */
#include "bench/bench_scene.h"

#include "bot/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/GameSetup.h"
#include "engine/audio/audio_backend.h"
#include "engine/physics/physics_world.h"
#include "engine/services/native_host.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "level/GenerateRoad.h"
#include "level/content/LevelContent.h"
#include "taxi/TargetWalker.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

const LevelContent& content() {
    // Only the first call installs the store, so one that a caller installs later stays in place.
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
    // Written after content(), whose first call replaces the store and would lose the level.
    engine::prefs().setInt("CurrentLevel", level);
    LevelScene scene;
    scene.world = std::make_unique<engine::World>(engine::World::Options{.seed = seed});
    scene.world->addSystem<engine::PhysicsWorld>();
    scene.manager = &buildLevelScene(*scene.world, c);
    scene.world->step(1.0f / 60.0f);
    if (const GenerateRoad* road = scene.manager->RG.get()) {
        scene.pieces = road->record().pieces.size();
    }
    return scene;
}

const GameData& gameData() {
    static const GameData loaded = [] {
        content(); // the in-memory store
        engine::installNativeHost(
            std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::Rewarded));
        ContentErrors errors;
        GameData data = GameData::load(CURBSIDE_SOURCE_DIR, errors);
        // Stricter than content(): one reported error stops the run even when the content itself
        // loaded.
        if (!data.content || !errors.empty()) {
            for (const std::string& message : errors.messages()) {
                std::fprintf(stderr, "%s\n", message.c_str());
            }
            std::fprintf(stderr, "curbside_bench: game data did not load\n");
            std::exit(1);
        }
        return data;
    }();
    return loaded;
}

constexpr float kFrame = 1.0f / 60.0f;

void BotGame::frame() {
    bot->beforeFrame();
    // Time advances after the step, so the first frame reads 0 and the second about 0.0167.
    world->step(kFrame);
    *clock += kFrame;
}

BotGame botGame(int level, std::uint64_t seed, SDL_Renderer* target, AutoPlayer::Player player) {
    const GameData& data = gameData();
    engine::prefs().setInt("CurrentLevel", level);
    BotGame game;
    // The world's clock captures the heap address, which stays valid when the BotGame is moved out
    // to the caller.
    double* clock = game.clock.get();
    game.world = std::make_unique<engine::World>(
        engine::World::Options{.seed = seed, .realClock = [clock] { return *clock; }});
    installGameSystems(*game.world, target, nullptr);
    registerGameScenes(*game.world, data);
    game.bot = std::make_unique<AutoPlayer>(*game.world, AutoPlayer::Options{.player = player, .seed = seed});
    game.world->loadSceneNow(kGameScene);
    game.frame();
    return game;
}

TargetWalker* keepTaxiAlive() {
    TargetWalker* taxi = GameManager::Instance ? GameManager::Instance->Car.get() : nullptr;
    if (taxi) {
        taxi->ContinueState = true;
    }
    return taxi;
}

BotGame busyLevel(int level, SDL_Renderer* target) {
    BotGame game = botGame(level, 1, target);
    if (GameManager::Instance && GameManager::Instance->RG) {
        for (int segment = 0; segment < 5; ++segment) {
            GameManager::Instance->RG->SpawnCarForSegment(segment);
        }
    }
    // 300 frames of 1/60 s make the five seconds. The taxi is looked up before each one, so a taxi
    // that appears midway is kept alive too.
    for (int i = 0; i < 300; ++i) {
        keepTaxiAlive();
        game.frame();
    }
    return game;
}

} // namespace bench
