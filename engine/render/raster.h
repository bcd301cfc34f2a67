#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class SpriteSource;

/// Gives each clear pixel next to a drawn one that neighbour's colour (alpha stays 0), so that linear
/// filtering at a shape's edge blends toward the shape's colour rather than toward black.
void bleedIntoClear(std::vector<std::uint8_t>& rgba, int width, int height);
/// Rasterises a sprite source into a width x height straight-alpha RGBA image, bled. Each rasteriser
/// backend (Cairo on the desktop, the browser's canvas) defines it.
std::vector<std::uint8_t> rasterizeSprite(const SpriteSource& source, int width, int height);

} // namespace engine
