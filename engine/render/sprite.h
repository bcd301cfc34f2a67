#pragma once

#include "engine/render/geometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What a rasteriser paints into. Each rasteriser backend defines it: a Cairo context on the desktop,
/// a 2D canvas in the browser.
struct PaintTarget;

/// Where a sprite's pixels come from. Vector art is rasterised at the size it is drawn at.
class SpriteSource : public std::enable_shared_from_this<SpriteSource> {
public:
    virtual ~SpriteSource() = default;
    /// Natural size in art pixels (100 art pixels are one world unit).
    virtual Vec2 pixelSize() const = 0;
    /// Paints the art stretched into the box (x, y, w, h) of the target (y down).
    virtual void paint(PaintTarget& target, double x, double y, double w, double h) const = 0;
    /// False while the art is still being prepared (decoded by the browser): a texture cache draws
    /// nothing of it until then.
    virtual bool ready() const { return true; }
    /// True when `paint` may run on a worker thread while other art and texts are drawn on the main
    /// thread (never two paints of one source at once).
    virtual bool paintsOnAnyThread() const { return false; }
    /// A process-wide number that identifies this source in texture caches.
    std::uint64_t id() const { return id_; }

protected:
    SpriteSource();

private:
    std::uint64_t id_;
};

/// A piece of art to draw: its source, its size in world units, its pivot and, for panels that
/// stretch, the border kept unscaled when sliced. Cheap to copy; an empty sprite draws nothing.
class Sprite {
public:
    /// Art pixels per world unit of every sprite made here.
    static constexpr float kPixelsPerUnit = 100.0f;

    Sprite() = default;

    /// An SVG file; its width and height (in art pixels) give the sprite's size. Empty on failure, with
    /// the reason in `problem` when given, else in the log. A file over 1 MiB, one that declares
    /// entities or a document type, or one wider or taller than 16384 pixels is refused.
    static Sprite fromSvgFile(const std::filesystem::path& path, std::string* problem = nullptr);
    /// SVG text held in memory, within the same bounds. Empty on failure.
    static Sprite fromSvgData(const std::string& svg, std::string* problem = nullptr);
    /// Straight (not premultiplied) RGBA bytes, row by row.
    static Sprite fromPixels(int width, int height, const std::vector<std::uint8_t>& rgba);
    /// One glyph or short string (a colour emoji, say) drawn by the text engine into a square.
    static Sprite fromGlyph(const std::string& text, int pixelSize = 128);
    /// A plain white square of one world unit: tint it with a colour.
    static Sprite white();
    /// A soft white disc of one world unit, fading to the edge: the default particle.
    static Sprite softDisc();
    /// Any other source.
    static Sprite fromSource(std::shared_ptr<const SpriteSource> source);

    bool valid() const { return source_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::shared_ptr<const SpriteSource>& source() const { return source_; }

    /// Size in world units.
    Vec2 size() const;
    /// Size in art pixels.
    Vec2 pixelSize() const;
    /// Pivot as a fraction of the size from the lower left corner; (0.5, 0.5) by default.
    Vec2 pivot() const { return pivot_; }
    Sprite withPivot(Vec2 pivot) const;
    /// Border in art pixels (left, bottom, right, top) that a sliced image keeps unscaled.
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    Border border() const { return border_; }
    Sprite withBorder(Border border) const;

    friend bool operator==(const Sprite& a, const Sprite& b) {
        return a.source_ == b.source_ && a.pivot_ == b.pivot_;
    }

private:
    std::shared_ptr<const SpriteSource> source_;
    Vec2 pivot_{0.5f, 0.5f};
    Border border_;
};

} // namespace engine
