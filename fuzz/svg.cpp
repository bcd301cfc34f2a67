// SVG art within the game's bounds: what the reader refuses it says why, it never accepts entity or
// document type declarations, more than 1 MiB or a size outside 1 to 16384 pixels, and what it accepts
// paints into a small surface. Log lines are checked for raw control characters.
#include "engine/render/sprite.h"
#include "fuzz/log_check.h"

#include <cairo.h>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool logChecked = (fuzz::checkLogLines(), true);
    (void)logChecked;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const engine::Sprite sprite = engine::Sprite::fromSvgData(text, &problem);
    if (!sprite) {
        if (problem.empty()) {
            std::abort();
        }
        return 0;
    }
    const bool declares =
        text.find("<!ENTITY") != std::string::npos || text.find("<!DOCTYPE") != std::string::npos;
    const engine::Vec2 pixels = sprite.pixelSize();
    if (declares || size > 1024 * 1024 ||
        !(pixels.x >= 1 && pixels.x <= 16384 && pixels.y >= 1 && pixels.y <= 16384)) {
        std::abort();
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(surface);
    sprite.source()->paint(cr, 0, 0, 64, 64);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}
