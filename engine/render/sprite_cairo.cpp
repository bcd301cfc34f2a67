// The desktop's sprite sources: SVG art through librsvg, pixels and discs through Cairo.
#include "engine/core/log.h"
#include "engine/render/cairo_pixels.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_backend.h"

#include <cairo.h>
#include <cmath>
#include <librsvg/rsvg.h>

namespace engine {
namespace {

/// Saves the target's state and maps a picture of `size` onto the box (x, y, w, h); the caller
/// draws in the picture's own units, then restores.
cairo_t* stretchOnto(PaintTarget& target, double x, double y, double w, double h, Vec2 size) {
    cairo_t* cr = target.cr;
    // Pairs with the cairo_restore() in each caller; without it the mapping would leak into
    // whatever is drawn next.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Scaling follows the translation so that x and y stay in target units. A picture of 200 by
    // 100 in a box of 50 by 50 scales by 0.25 and 0.5. Both sides of `size` must be non-zero,
    // which the checks in Sprite's factories ensure for SVG and pixel sources.
    cairo_scale(cr, w / size.x, h / size.y);
    return cr;
}

class SvgSource final : public SpriteSource {
public:
    // Takes over the caller's reference to the handle, which the destructor drops; a copy of this
    // object would release it twice.
    SvgSource(RsvgHandle* handle, Vec2 size) : handle_(handle), size_(size) {}
    ~SvgSource() override { g_object_unref(handle_); }
    Vec2 pixelSize() const override { return size_; }
    // librsvg draws its texts with the calling thread's own Pango font map.
    bool paintsOnAnyThread() const override { return true; }
    void paint(PaintTarget& target, double x, double y, double w, double h) const override {
        cairo_t* cr = stretchOnto(target, x, y, w, h, size_);
        // The viewport is the document's natural size, and the context's matrix does the
        // stretching, so the vectors are rasterised at the final resolution.
        RsvgRectangle own{0, 0, size_.x, size_.y};
        GError* error = nullptr;
        if (!rsvg_handle_render_document(handle_, cr, &own, &error)) {
            log::warning("svg: cannot draw: " +
                         log::sanitized(error ? error->message : "unknown error", 200));
            // Frees the error and is harmless when none was set. Control then falls through to the
            // restore, so a failed drawing still leaves the context balanced.
            g_clear_error(&error);
        }
        cairo_restore(cr);
    }

private:
    RsvgHandle* handle_;
    Vec2 size_;
};

class PixelSource final : public SpriteSource {
public:
    // Converts straight RGBA bytes to Cairo's premultiplied format once, so that paints need no
    // conversion. `rgba` must hold w x h x 4 bytes, which Sprite::fromPixels() checks.
    PixelSource(int w, int h, const std::vector<std::uint8_t>& rgba) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        auto* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < h; ++y) {
            // Rows are found by the stride in bytes, which Cairo chooses and which may exceed w x
            // 4.
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                const unsigned a = p[3];
                // Adding 127 rounds to the nearest value: 255 at alpha 128 gives 32767 / 255 =
                // 128. Alpha 255 leaves a channel unchanged and alpha 0 clears it.
                auto pre = [a](unsigned v) { return (v * a + 127) / 255; };
                // Cairo defines this format as a native-endian 32-bit word with alpha on top, so
                // shifting into an integer is right on either byte order.
                row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
            }
        }
        // Cairo must be told that the pixels were written behind its back, or it may use stale
        // cached contents.
        cairo_surface_mark_dirty(surface_);
        size_ = {static_cast<float>(w), static_cast<float>(h)};
    }
    ~PixelSource() override { cairo_surface_destroy(surface_); }
    Vec2 pixelSize() const override { return size_; }
    bool paintsOnAnyThread() const override { return true; }
    void paint(PaintTarget& target, double x, double y, double w, double h) const override {
        cairo_t* cr = stretchOnto(target, x, y, w, h, size_);
        cairo_set_source_surface(cr, surface_, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // Filter and extend belong to the pattern that cairo_set_source_surface() just created, so
        // they are set after it. Padding makes samples past the edge repeat the border pixels
        // instead of blending them with transparency.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
    }

private:
    cairo_surface_t* surface_;
    Vec2 size_;
};

class DiscSource final : public SpriteSource {
public:
    DiscSource(bool soft) : soft_(soft) {}
    // With 100 art pixels to a world unit, this makes the shape one unit wide and high.
    Vec2 pixelSize() const override { return {100, 100}; }
    bool paintsOnAnyThread() const override { return true; }
    void paint(PaintTarget& target, double x, double y, double w, double h) const override {
        cairo_t* cr = target.cr;
        cairo_save(cr);
        // The hard variant fills the whole box, corners included; only the soft one is round.
        if (!soft_) {
            cairo_rectangle(cr, x, y, w, h);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill(cr);
        } else {
            cairo_translate(cr, x + w / 2, y + h / 2);
            // Puts the box's centre at the origin and its edges at distance 1, so that one unit
            // circle serves every size. A box of 40 by 20 gives an ellipse with radii 20 and 10.
            cairo_scale(cr, w / 2, h / 2);
            cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
            // Opacity falls slowly to 0.85 at half the radius, then quickly to 0 at the rim; at
            // three quarters of the radius it is 0.425.
            cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.85);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            // The context holds its own reference once the pattern is its source, so only the one
            // from creation is dropped here.
            cairo_pattern_destroy(p);
        }
        cairo_restore(cr);
    }

private:
    bool soft_;
};

} // namespace

std::shared_ptr<const SpriteSource> svgSource(const std::string& svg, std::string& problem) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        problem = "is not SVG: " + log::sanitized(error ? error->message : "unknown error", 200);
        g_clear_error(&error);
        return nullptr;
    }
    // A document that states no size in pixels gets 0 by 0, which the caller refuses.
    gdouble w = 0, h = 0;
    // This fails when the root's size cannot be turned into pixels without a viewport, as with
    // percentages.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        w = h = 0;
    }
    // Ownership of the handle passes to the source, so it is not released here.
    return std::make_shared<SvgSource>(handle, Vec2{static_cast<float>(w), static_cast<float>(h)});
}

std::shared_ptr<const SpriteSource> pixelSource(int width, int height,
                                                const std::vector<std::uint8_t>& rgba) {
    // The bytes are copied into a Cairo surface, so `rgba` need not outlive the call.
    return std::make_shared<PixelSource>(width, height, rgba);
}

std::shared_ptr<const SpriteSource> discSource(bool soft) {
    // Each call makes a separate source with its own id; the sharing is done by the statics in
    // Sprite::white() and Sprite::softDisc().
    return std::make_shared<DiscSource>(soft);
}

} // namespace engine
