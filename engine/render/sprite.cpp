#include "engine/render/sprite.h"

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/render/text_raster.h"

#include <atomic>
#include <cairo.h>
#include <cmath>
#include <librsvg/rsvg.h>

namespace engine {
namespace {

std::atomic<std::uint64_t> nextSourceId{1};

class SvgSource final : public SpriteSource {
public:
    SvgSource(RsvgHandle* handle, Vec2 size) : handle_(handle), size_(size) {}
    ~SvgSource() override { g_object_unref(handle_); }
    Vec2 pixelSize() const override { return size_; }
    void paint(cairo_t* cr, double x, double y, double w, double h) const override {
        cairo_save(cr);
        // The art is stretched to the box: scale the document's own size onto it.
        cairo_translate(cr, x, y);
        cairo_scale(cr, w / size_.x, h / size_.y);
        RsvgRectangle own{0, 0, size_.x, size_.y};
        GError* error = nullptr;
        if (!rsvg_handle_render_document(handle_, cr, &own, &error)) {
            log::warning("svg: cannot draw: " +
                         log::sanitized(error ? error->message : "unknown error", 200));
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
    PixelSource(int w, int h, const std::vector<std::uint8_t>& rgba) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        auto* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                const unsigned a = p[3];
                auto pre = [a](unsigned v) { return (v * a + 127) / 255; };
                row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
            }
        }
        cairo_surface_mark_dirty(surface_);
        size_ = {static_cast<float>(w), static_cast<float>(h)};
    }
    ~PixelSource() override { cairo_surface_destroy(surface_); }
    Vec2 pixelSize() const override { return size_; }
    void paint(cairo_t* cr, double x, double y, double w, double h) const override {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, w / size_.x, h / size_.y);
        cairo_set_source_surface(cr, surface_, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
    }

private:
    cairo_surface_t* surface_;
    Vec2 size_;
};

class GlyphSource final : public SpriteSource {
public:
    GlyphSource(std::string text, int pixels) : text_(std::move(text)), size_(static_cast<float>(pixels)) {}
    Vec2 pixelSize() const override { return {size_, size_}; }
    void paint(cairo_t* cr, double x, double y, double w, double h) const override {
        const int box = static_cast<int>(std::ceil(std::max(w, h)));
        if (box <= 0) {
            return;
        }
        TextImage image = rasterizeText({.text = text_, .pixelSize = static_cast<float>(box) * 0.8f});
        if (image.width == 0) {
            return;
        }
        PixelSource pixels(image.width, image.height, image.rgba);
        // Centre the glyph in the box, keeping its proportions.
        double scale = std::min(w / image.width, h / image.height);
        double gw = image.width * scale, gh = image.height * scale;
        pixels.paint(cr, x + (w - gw) / 2, y + (h - gh) / 2, gw, gh);
    }

private:
    std::string text_;
    float size_;
};

class DiscSource final : public SpriteSource {
public:
    DiscSource(bool soft) : soft_(soft) {}
    Vec2 pixelSize() const override { return {100, 100}; }
    void paint(cairo_t* cr, double x, double y, double w, double h) const override {
        cairo_save(cr);
        if (!soft_) {
            cairo_rectangle(cr, x, y, w, h);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill(cr);
        } else {
            cairo_translate(cr, x + w / 2, y + h / 2);
            cairo_scale(cr, w / 2, h / 2);
            cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.85);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        cairo_restore(cr);
    }

private:
    bool soft_;
};

// Bounds on the art the game reads: its SVG is small, declares no entities (whose expansion can take
// gigabytes) and states a sane size.
constexpr std::size_t kMaxSvgBytes = 1024 * 1024;
constexpr double kMaxSvgPixels = 16384;

// Parses SVG text within the bounds above; an empty sprite and the reason in `problem` otherwise.
Sprite parseSvg(const std::string& svg, std::string& problem) {
    if (svg.size() > kMaxSvgBytes) {
        problem = "is larger than " + std::to_string(kMaxSvgBytes) + " bytes";
        return {};
    }
    if (svg.find("<!DOCTYPE") != std::string::npos || svg.find("<!ENTITY") != std::string::npos) {
        problem = "declares a document type or entities, which the art never needs";
        return {};
    }
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        problem = "is not SVG: " + log::sanitized(error ? error->message : "unknown error", 200);
        g_clear_error(&error);
        return {};
    }
    gdouble w = 0, h = 0;
    // Our art always states its width and height in pixels.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || !(w >= 1 && h >= 1) ||
        w > kMaxSvgPixels || h > kMaxSvgPixels) {
        problem =
            "needs a width and height of 1 to " + std::to_string(static_cast<int>(kMaxSvgPixels)) + " pixels";
        g_object_unref(handle);
        return {};
    }
    return Sprite::fromSource(
        std::make_shared<SvgSource>(handle, Vec2{static_cast<float>(w), static_cast<float>(h)}));
}

Sprite logged(Sprite sprite, const std::string& what, const std::string& problem, std::string* out) {
    if (!sprite) {
        if (out) {
            *out = problem;
        } else {
            log::warning("svg: " + what + " " + problem);
        }
    }
    return sprite;
}

} // namespace

SpriteSource::SpriteSource() : id_(nextSourceId++) {}

Sprite Sprite::fromSource(std::shared_ptr<const SpriteSource> source) {
    Sprite s;
    s.source_ = std::move(source);
    return s;
}

Sprite Sprite::fromSvgFile(const std::filesystem::path& path, std::string* problem) {
    std::string text, why;
    if (!readRegularFile(path, kMaxSvgBytes, text, why)) {
        return logged({}, path.string(), why, problem);
    }
    Sprite sprite = parseSvg(text, why);
    return logged(sprite, path.string(), why, problem);
}

Sprite Sprite::fromSvgData(const std::string& svg, std::string* problem) {
    std::string why;
    Sprite sprite = parseSvg(svg, why);
    return logged(sprite, "text", why, problem);
}

Sprite Sprite::fromPixels(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        return {};
    }
    return fromSource(std::make_shared<PixelSource>(width, height, rgba));
}

Sprite Sprite::fromGlyph(const std::string& text, int pixelSize) {
    return fromSource(std::make_shared<GlyphSource>(text, pixelSize));
}

Sprite Sprite::white() {
    static const Sprite sprite = fromSource(std::make_shared<DiscSource>(false));
    return sprite;
}

Sprite Sprite::softDisc() {
    static const Sprite sprite = fromSource(std::make_shared<DiscSource>(true));
    return sprite;
}

Vec2 Sprite::pixelSize() const {
    return source_ ? source_->pixelSize() : Vec2{};
}

Vec2 Sprite::size() const {
    return pixelSize() / kPixelsPerUnit;
}

Sprite Sprite::withPivot(Vec2 pivot) const {
    Sprite s = *this;
    s.pivot_ = pivot;
    return s;
}

Sprite Sprite::withBorder(Border border) const {
    Sprite s = *this;
    s.border_ = border;
    return s;
}

} // namespace engine
