#pragma once

#include "engine/core/ref.h"

#include <functional>

namespace engine {
class World;
}

struct GameData;
class AudioManager;
class GameCanvasControl;
class GameManager;
class LevelContent;
class TaxiState;

/// Build index of the start-up scene and of the game scene.
inline constexpr int kStartScene = 0;
inline constexpr int kGameScene = 1;

/// Follows the player's stored language for the scene about to be built: the word table, and what the
/// engine's advert overlay and leaderboard screen say.
void chooseLanguage();

/// Registers the start-up scene and the game scene; `data` must outlive the world.
void registerGameScenes(engine::World& world, const GameData& data);

/// Builds the game scene: the app-wide services (kept across loads), the sound manager, the home
/// screen with the version and the studio link, the HUD with the settings and level-end panels, the
/// garage with the VIP panels, the camera, the start marking and the level's manager; the taxi wears
/// the selected car.
void buildGameScene(engine::World& world, const GameData& data);

/// Builds the level's part of the game scene from `content`: the HUD with the city names, the camera,
/// start line, finish marker and the manager, whose set-up creates the level's objects. The level
/// itself is built at the first frame. `hud` is the scene's HUD; a bare one is created when it is null.
/// `sceneObjects` sets the manager's other scene-object fields before its set-up runs.
GameManager& buildLevelScene(engine::World& world, const LevelContent& content,
                             GameCanvasControl* hud = nullptr,
                             const std::function<void(GameManager&)>& sceneObjects = {});

/// Builds the sound manager with its effect, music and engine-sound sources; `car` (when given) is
/// the taxi it follows from its first frame.
AudioManager& buildSoundManager(engine::World& world, engine::Ref<TaxiState> car = {});
