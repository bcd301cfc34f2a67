#include "engine/render/sprite.h"

#include "engine/render/sprite_backend.h"
#include "engine/render/text_raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

std::atomic<std::uint64_t> nextSourceId{1};

class GlyphSource final : public SpriteSource {
public:
    GlyphSource(std::string text, int pixels) : text_(std::move(text)), size_(static_cast<float>(pixels)) {}
    Vec2 pixelSize() const override { return {size_, size_}; }
    void paint(PaintTarget& target, double x, double y, double w, double h) const override {
        const int box = static_cast<int>(std::ceil(std::max(w, h)));
        if (box <= 0) {
            return;
        }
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
        double gw = image.width * scale, gh = image.height * scale;
        pixels.source()->paint(target, x + (w - gw) / 2, y + (h - gh) / 2, gw, gh);
    }

private:
    std::string text_;
    float size_;
};

} // namespace

SpriteSource::SpriteSource() : id_(nextSourceId++) {}

Sprite Sprite::fromSource(std::shared_ptr<const SpriteSource> source) {
    Sprite s;
    s.source_ = std::move(source);
    return s;
}

Sprite Sprite::fromPixels(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        return {};
    }
    return fromSource(pixelSource(width, height, rgba));
}

Sprite Sprite::white() {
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
