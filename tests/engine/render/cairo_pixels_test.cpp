#include "engine/render/cairo_pixels.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

// A red square drawn on a clear surface: the clear pixels around it take red, so that a linear
// filter blends the square's edge toward red instead of darkening it; farther pixels stay clear black.
TEST(CairoPixels, ClearPixelsBesideAShapeTakeItsColour) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_rectangle(cr, 2, 2, 2, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    const std::vector<std::uint8_t> rgba = engine::surfaceToRgba(surface);
    cairo_surface_destroy(surface);
    auto pixel = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * 8 + x) * 4]; };
    const struct {
        int x, y;
        std::uint8_t r, a;
    } cases[] = {
        {2, 2, 255, 255},                               // in the square
        {1, 2, 255, 0},                                 // beside it: red, clear
        {4, 3, 255, 0},   {2, 4, 255, 0}, {1, 1, 0, 0}, // diagonal and farther: untouched
        {6, 6, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(pixel(c.x, c.y)[0], c.r);
        EXPECT_EQ(pixel(c.x, c.y)[1], 0);
        EXPECT_EQ(pixel(c.x, c.y)[3], c.a);
    }
}

} // namespace
