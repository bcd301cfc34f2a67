#pragma once

#include "engine/render/raster.h"

#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

/// The desktop rasteriser's target: a Cairo context.
struct PaintTarget {
    cairo_t* cr;
};

/// Straight-alpha RGBA bytes of a Cairo ARGB32 surface (whose pixels are premultiplied), bled.
std::vector<std::uint8_t> surfaceToRgba(cairo_surface_t* surface);

} // namespace engine
