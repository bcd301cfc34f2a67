// The browser's sprite sources: SVG art decoded by the page and drawn with drawImage, pixels and discs
// drawn into 2D canvases.
#include "engine/core/log.h"
#include "engine/render/raster.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_backend.h"
#include "engine/render/web_canvas.h"
#include "engine/web/web_bindings.h"

#include <cstdlib>

namespace engine {
namespace {

// The browser decodes the art the first time it is asked for, once.
class SvgSource final : public SpriteSource {
public:
    // The text is kept because decoding waits for the first call of ready().
    SvgSource(std::string svg, Vec2 size) : svg_(std::move(svg)), size_(size) {}
    ~SvgSource() override { curbside_svg_free(image_); }
    Vec2 pixelSize() const override { return size_; }
    // Both starts and polls the decoding: while the handle is 0 a call asks the page to decode,
    // and later calls only query that handle. The handle is mutable because this happens behind a
    // const interface.
    bool ready() const override {
        if (image_ == 0) {
            image_ = curbside_svg_decode(svg_.data(), static_cast<int>(svg_.size()));
        }
        return curbside_svg_ready(image_) != 0;
    }
    // Does not start the decoding itself, so ready() has to come first; TextureCache::sprite keeps
    // that order.
    void paint(PaintTarget& target, double x, double y, double w, double h) const override {
        curbside_svg_draw(target.canvas, image_, x, y, w, h);
    }

private:
    std::string svg_;
    mutable int image_ = 0;
    Vec2 size_;
};

class PixelSource final : public SpriteSource {
public:
    // The page is given no buffer length, so `rgba` must hold w * h * 4 bytes.
    PixelSource(int w, int h, const std::vector<std::uint8_t>& rgba)
        : canvas_(curbside_canvas_from_pixels(rgba.data(), w, h)), size_{static_cast<float>(w),
                                                                         static_cast<float>(h)} {}
    ~PixelSource() override { curbside_canvas_free(canvas_); }
    Vec2 pixelSize() const override { return size_; }
    void paint(PaintTarget& target, double x, double y, double w, double h) const override {
        curbside_canvas_draw(target.canvas, canvas_, x, y, w, h);
    }

private:
    int canvas_;
    Vec2 size_;
};

class DiscSource final : public SpriteSource {
public:
    explicit DiscSource(bool soft) : soft_(soft) {}
    // A nominal size: paint() fits the disc to whatever box it is given.
    Vec2 pixelSize() const override { return {100, 100}; }
    void paint(PaintTarget& target, double x, double y, double w, double h) const override {
        curbside_canvas_disc(target.canvas, soft_ ? 1 : 0, x, y, w, h);
    }

private:
    bool soft_;
};

// The value of a length attribute of the root element, in pixels ("12" or "12px"); 0 when absent.
double rootLength(const std::string& svg, const char* name) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string::npos) {
        return 0;
    }
    const std::size_t close = svg.find('>', open);
    // The tag is cut before its '>', so attributes of child elements are not matched; with no '>'
    // the rest of the text is searched.
    const std::string tag = svg.substr(open, close == std::string::npos ? std::string::npos : close - open);
    // A name can also turn up inside another attribute: for "width", the match in "stroke-width"
    // is passed over because '-' precedes it. Only a match after white space and directly before
    // '=' counts. tag[at - 1] is in range because the tag starts with "<svg", which puts an
    // attribute name past index 0.
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        const char before = tag[at - 1];
        std::size_t i = at + std::char_traits<char>::length(name);
        if ((before != ' ' && before != '\n' && before != '\t' && before != '\r') || i >= tag.size() ||
            tag[i] != '=') {
            continue;
        }
        const std::size_t quote = i + 1;
        if (quote >= tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) {
            return 0;
        }
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        const std::size_t last = tag.find(tag[quote], quote + 1);
        if (last == std::string::npos) {
            return 0;
        }
        const std::string text = tag.substr(quote + 1, last - quote - 1);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        const std::string unit(end);
        // strtod stops at the first character that is not part of the number, and the rest is
        // taken as the unit: "12px" gives 12, while "50%" and "2em" give 0. An empty value leaves
        // `end` at the start and gives 0 too.
        return end != text.c_str() && (unit.empty() || unit == "px") ? value : 0;
    }
    return 0;
}

} // namespace

std::shared_ptr<const SpriteSource> svgSource(const std::string& svg, std::string& problem) {
    // A root without a size in pixels gets 0 by 0, which the caller refuses.
    (void)problem;
    const double w = rootLength(svg, "width"), h = rootLength(svg, "height");
    return std::make_shared<SvgSource>(svg, Vec2{static_cast<float>(w), static_cast<float>(h)});
}

std::shared_ptr<const SpriteSource> pixelSource(int width, int height,
                                                const std::vector<std::uint8_t>& rgba) {
    return std::make_shared<PixelSource>(width, height, rgba);
}

std::shared_ptr<const SpriteSource> discSource(bool soft) {
    return std::make_shared<DiscSource>(soft);
}

std::vector<std::uint8_t> rasterizeSprite(const SpriteSource& source, int width, int height) {
    // The cast comes first so that the whole product is computed in std::size_t rather than int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    PaintTarget target{curbside_canvas_new(width, height)};
    if (target.canvas == 0) {
        return rgba; // no canvas here (under Node): a clear image of the right size
    }
    // The source is stretched over the whole image, so keeping its proportions is up to the
    // caller's width and height.
    source.paint(target, 0, 0, width, height);
    // The pixels have to be read back before the canvas is freed.
    curbside_canvas_read(target.canvas, rgba.data(), width, height);
    curbside_canvas_free(target.canvas);
    bleedIntoClear(rgba, width, height);
    return rgba;
}

} // namespace engine
