/*
 * Draws a sprite source on a temporary Cairo image surface and turns the result into
 * straight-alpha RGBA bytes. The surface and its context last for one rasterizeSprite call;
 * surfaceToRgba copies the pixels out before the surface is destroyed.
 */
#include "engine/render/cairo_pixels.h"

#include "engine/render/sprite.h"

#include <cairo.h>

namespace engine {

std::vector<std::uint8_t> surfaceToRgba(cairo_surface_t* surface) {
    // Cairo may hold back drawing, so the flush must come before the pixel memory is read
    // directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the stride in bytes, which may exceed w * 4.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Undoes the premultiplication, rounded: 64 at alpha 128 gives (64 * 255 + 64) / 128 =
            // 128. Alpha 0 was handled above, so the division is defined.
            auto channel = [a](unsigned v) {
                return static_cast<std::uint8_t>(std::min(255u, (v * 255 + a / 2) / a));
            };
            o[0] = channel((p >> 16) & 0xFF);
            o[1] = channel((p >> 8) & 0xFF);
            o[2] = channel(p & 0xFF);
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
    bleedIntoClear(out, w, h);
    return out;
}

std::vector<std::uint8_t> rasterizeSprite(const SpriteSource& source, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    PaintTarget target{cairo_create(surface)};
    source.paint(target, 0, 0, width, height);
    cairo_destroy(target.cr);
    auto rgba = surfaceToRgba(surface);
    cairo_surface_destroy(surface);
    return rgba;
}

} // namespace engine
