#pragma once

#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class SpriteSource;

/// Gives each clear pixel next to a drawn one that neighbour's colour (alpha stays 0), so that linear
/// filtering at a shape's edge blends toward the shape's colour rather than toward black.
void bleedIntoClear(std::vector<std::uint8_t>& rgba, int width, int height);
/// Straight-alpha RGBA bytes of a Cairo ARGB32 surface (whose pixels are premultiplied), bled.
std::vector<std::uint8_t> surfaceToRgba(cairo_surface_t* surface);
/// Rasterises a sprite source into a width x height RGBA image.
std::vector<std::uint8_t> rasterizeSprite(const SpriteSource& source, int width, int height);

} // namespace engine
