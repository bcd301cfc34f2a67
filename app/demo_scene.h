#pragma once

#include <filesystem>

namespace engine {
class World;
}

/// A small scene that shows the art pipeline: road pieces, the taxi, a traffic car, a HUD panel
/// with Chinese text and an emoji, and a button. `artDir` holds the SVG art.
void buildDemoScene(engine::World& world, const std::filesystem::path& artDir);
