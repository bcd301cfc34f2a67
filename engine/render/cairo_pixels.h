#pragma once

#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class SpriteSource;

/// Straight-alpha RGBA bytes of a Cairo ARGB32 surface (whose pixels are premultiplied).
std::vector<std::uint8_t> surfaceToRgba(cairo_surface_t* surface);
/// Rasterises a sprite source into a width x height RGBA image.
std::vector<std::uint8_t> rasterizeSprite(const SpriteSource& source, int width, int height);

} // namespace engine
