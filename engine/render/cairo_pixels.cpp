#include "engine/render/cairo_pixels.h"

#include "engine/render/sprite.h"

#include <cairo.h>

namespace engine {

void bleedIntoClear(std::vector<std::uint8_t>& rgba, int width, int height) {
    const std::vector<std::uint8_t> in = rgba;
    auto at = [width](int x, int y) { return (static_cast<std::size_t>(y) * width + x) * 4; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (in[at(x, y) + 3] != 0) {
                continue;
            }
            unsigned sum[3] = {0, 0, 0}, count = 0;
            constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            for (const auto& step : kSteps) {
                const int nx = x + step[0], ny = y + step[1];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height || in[at(nx, ny) + 3] == 0) {
                    continue;
                }
                for (int c = 0; c < 3; ++c) {
                    sum[c] += in[at(nx, ny) + c];
                }
                ++count;
            }
            for (int c = 0; count > 0 && c < 3; ++c) {
                rgba[at(x, y) + c] = static_cast<std::uint8_t>(sum[c] / count);
            }
        }
    }
}

std::vector<std::uint8_t> surfaceToRgba(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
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
    cairo_t* cr = cairo_create(surface);
    source.paint(cr, 0, 0, width, height);
    cairo_destroy(cr);
    auto rgba = surfaceToRgba(surface);
    cairo_surface_destroy(surface);
    return rgba;
}

} // namespace engine
