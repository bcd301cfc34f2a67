#pragma once

#include "engine/core/ref.h"

namespace engine {
class World;
}

struct GameData;
class AudioManager;
class TargetWalker;

/// Build index of the start-up scene and of the game scene.
inline constexpr int kStartScene = 0;
inline constexpr int kGameScene = 1;

/// Registers the start-up scene and the game scene; `data` must outlive the world.
void registerGameScenes(engine::World& world, const GameData& data);

/// Builds the game scene: the app-wide services (kept across loads), the sound manager, the home
/// screen with the version and the studio link, the HUD with the settings and level-end panels, the
/// garage with the VIP panels, the camera, the start marking and the level's manager; the taxi wears
/// the selected car.
void buildGameScene(engine::World& world, const GameData& data);

/// Builds the sound manager with its effect, music and engine-sound sources; `car` (when given) is
/// the taxi it follows from its first frame.
AudioManager& buildSoundManager(engine::World& world, engine::Ref<TargetWalker> car = {});
