/*
 * Turns SVG text, raw pixels, glyphs and two built-in shapes into sprites, each a light value
 * holding a shared pointer to the source that paints it. SVG from a file or from memory goes
 * through one chain of checks before and after the backend parses it, and a refusal ends as an
 * empty sprite plus a reason, either handed to the caller or logged. The backend factories make
 * the SVG, pixel and disc sources, while glyphs have their own source here, which rasterises the
 * text anew at each paint. Every source takes a number from one shared counter when it is
 * constructed.
 */
#include "engine/render/sprite.h"

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/render/sprite_backend.h"
#include "engine/render/text_raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

// Atomic so that sources constructed on different threads still get different numbers. Counting
// starts at 1, so the first source does not get 0.
std::atomic<std::uint64_t> nextSourceId{1};

// Keeps the base class's false for paintsOnAnyThread(), so a glyph is not offered to worker
// threads.
class GlyphSource final : public SpriteSource {
public:
    GlyphSource(std::string text, int pixels) : text_(std::move(text)), size_(static_cast<float>(pixels)) {}
    Vec2 pixelSize() const override { return {size_, size_}; }
    void paint(PaintTarget& target, double x, double y, double w, double h) const override {
        const int box = static_cast<int>(std::ceil(std::max(w, h)));
        if (box <= 0) {
            return;
        }
        // The em is 0.8 of the longer side, rounded up, which leaves room for line height and
        // overhang: a box of 100 by 60 gives an em of 80 pixels.
        TextImage image = rasterizeText({.text = text_, .pixelSize = static_cast<float>(box) * 0.8f});
        if (image.width == 0) {
            return;
        }
        const Sprite pixels = Sprite::fromPixels(image.width, image.height, image.rgba);
        if (!pixels) {
            return;
        }
        // Centre the glyph in the box, keeping its proportions.
        double scale = std::min(w / image.width, h / image.height);
        // An image of 50 by 80 in a box of 100 by 100 scales by min(2, 1.25) = 1.25 to 62.5 by
        // 100, so it starts 18.75 from the left edge.
        double gw = image.width * scale, gh = image.height * scale;
        pixels.source()->paint(target, x + (w - gw) / 2, y + (h - gh) / 2, gw, gh);
    }

private:
    std::string text_;
    float size_;
};

// Bounds on the art the game reads: its SVG is small, plain text (librsvg would inflate gzip past
// every bound here), declares no entities (whose expansion can take gigabytes) and states a sane size.
constexpr std::size_t kMaxSvgBytes = 1024 * 1024;
constexpr float kMaxSvgPixels = 16384;

// Parses SVG text within the bounds above; an empty sprite and the reason in `problem` otherwise.
Sprite parseSvg(const std::string& svg, std::string& problem) {
    if (svg.size() > kMaxSvgBytes) {
        problem = "is larger than " + std::to_string(kMaxSvgBytes) + " bytes";
        return {};
    }
    if (svg.starts_with("\x1f\x8b")) {
        problem = "is gzip-compressed, which the art never is";
        return {};
    }
    // Must run before svgSource(), since the parser would otherwise already be handling the
    // entities.
    if (svg.find("<!DOCTYPE") != std::string::npos || svg.find("<!ENTITY") != std::string::npos) {
        problem = "declares a document type or entities, which the art never needs";
        return {};
    }
    auto source = svgSource(svg, problem);
    if (!source) {
        return {};
    }
    // Our art always states its width and height in pixels.
    const Vec2 size = source->pixelSize();
    // The lower bound is a negated test so that a NaN size fails too; it also catches the 0 by 0
    // of a document without a pixel size.
    if (!(size.x >= 1 && size.y >= 1) || size.x > kMaxSvgPixels || size.y > kMaxSvgPixels) {
        problem =
            "needs a width and height of 1 to " + std::to_string(static_cast<int>(kMaxSvgPixels)) + " pixels";
        return {};
    }
    return Sprite::fromSource(std::move(source));
}

// Passes the sprite through unchanged. Only an empty one reports its problem, so a caller's `out`
// string is left untouched on success.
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
    // The cast comes first so that the product is not computed in int: 30000 x 30000 x 4 is 3.6
    // billion, beyond a 32-bit int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        return {};
    }
    return fromSource(pixelSource(width, height, rgba));
}

Sprite Sprite::white() {
    // Built on first use and kept, so that all callers share one source and therefore one id in
    // texture caches.
    static const Sprite sprite = fromSource(discSource(false));
    return sprite;
}

Sprite Sprite::softDisc() {
    static const Sprite sprite = fromSource(discSource(true));
    return sprite;
}

Sprite Sprite::fromGlyph(const std::string& text, int pixelSize) {
    return fromSource(std::make_shared<GlyphSource>(text, pixelSize));
}

Vec2 Sprite::pixelSize() const {
    return source_ ? source_->pixelSize() : Vec2{};
}

Vec2 Sprite::size() const {
    return pixelSize() / kPixelsPerUnit;
}

Sprite Sprite::withPivot(Vec2 pivot) const {
    // The copy shares the source and its id, so changing the pivot needs no new texture.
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
