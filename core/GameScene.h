#pragma once

namespace engine {
class World;
}

class LevelContent;
struct ScreenArt;

/// Build index of the start-up scene and of the game scene.
inline constexpr int kStartScene = 0;
inline constexpr int kGameScene = 1;

/// Registers the start-up scene and the game scene; `content` and `art` must outlive the world.
void registerGameScenes(engine::World& world, const LevelContent& content, const ScreenArt& art);

/// Builds the game scene: the app-wide services (kept across loads), the sound manager, the home
/// screen, the HUD with the level-end panel, the camera, the start marking and the level's manager.
void buildGameScene(engine::World& world, const LevelContent& content, const ScreenArt& art);
