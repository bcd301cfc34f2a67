#pragma once

#include "engine/render/sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The sprite sources that each rasteriser backend makes (Cairo on the desktop, the canvas in the
// browser).

/// The SVG document `svg`, with the size in pixels its root states (0 by 0 if none); null and the
/// reason in `problem` if it is not SVG. The caller has bounded the text and checks the size.
std::shared_ptr<const SpriteSource> svgSource(const std::string& svg, std::string& problem);

/// Straight RGBA bytes of a checked size.
std::shared_ptr<const SpriteSource> pixelSource(int width, int height, const std::vector<std::uint8_t>& rgba);
/// A white square (soft: a disc fading to its edge) of 100 x 100 art pixels.
std::shared_ptr<const SpriteSource> discSource(bool soft);

} // namespace engine
