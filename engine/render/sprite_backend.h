#pragma once

#include "engine/render/sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// The sprite sources that each rasteriser backend makes (Cairo on the desktop, the canvas in the
// browser); `Sprite::fromSvgFile` and `Sprite::fromSvgData` are the backend's too.

/// Straight RGBA bytes of a checked size.
std::shared_ptr<const SpriteSource> pixelSource(int width, int height, const std::vector<std::uint8_t>& rgba);
/// A white square (soft: a disc fading to its edge) of 100 x 100 art pixels.
std::shared_ptr<const SpriteSource> discSource(bool soft);

} // namespace engine
