#pragma once

#include "bot/AutoPlayer.h"
#include "engine/core/world.h"

#include <memory>

struct SDL_Renderer;
class GameManager;
class TargetWalker;
class LevelContent;
struct GameData;

namespace bench {

/// The game's content, loaded once per process from the source tree, with an in-memory progress store
/// installed (benchmarks never touch saved progress).
const LevelContent& content();

/// A game scene of one level built headless with physics, optionally drawn by a renderer the caller
/// adds: the world, its manager and the number of road pieces laid.
struct LevelScene {
    std::unique_ptr<engine::World> world;
    GameManager* manager = nullptr;
    std::size_t pieces = 0;
};

/// Builds level `level` from scratch and runs its first frame, which lays the road.
LevelScene buildLevel(int level, std::uint64_t seed = 1);

/// The whole game's data (content, interface art, cars), loaded once per process, with a scripted
/// native host that rewards every advert.
const GameData& gameData();

/// The real game headless (its systems and scenes, no sound) played by the autoplay bot:
/// the world's clock follows game time, as in an autoplay run.
struct BotGame {
    std::unique_ptr<double> clock = std::make_unique<double>(0);
    std::unique_ptr<engine::World> world;
    std::unique_ptr<AutoPlayer> bot;

    /// One frame: the bot looks and moves the pointer, then the world steps.
    void frame();
};

/// The game scene of level `level` with the bot (`player`) driving, after its first frame; drawn every
/// frame into `target` when one is given.
BotGame botGame(int level, std::uint64_t seed = 1, SDL_Renderer* target = nullptr,
                AutoPlayer::Player player = AutoPlayer::Player::Perfect);

/// Keeps the running game's taxi out of crashes with the flag the second chance uses (contacts still
/// happen, they just do not end the run). Returns the taxi, or null when there is none.
TargetWalker* keepTaxiAlive();

/// A busy game: level `level` with the bot driving, the traffic of every segment switched on and five
/// seconds played with the taxi kept alive, so that the spawners have filled their lanes.
BotGame busyLevel(int level, SDL_Renderer* target = nullptr);

} // namespace bench
