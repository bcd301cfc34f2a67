#pragma once

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/geometry.h"
#include "engine/render/sprite.h"
#include "engine/render/text_raster.h"
#include "engine/render/texture_cache.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Camera;
class Renderable;

/// Straight RGBA pixels read back from a frame, row by row from the top.
struct FrameImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    /// The pixel at (x, y) from the top left, as a colour.
    Color at(int x, int y) const;
};

/// One vertex of a coloured triangle mesh in screen pixels.
struct ScreenVertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

/// Draws a World through an SDL renderer that it does not own: every active renderable by sorting
/// order, through the main camera, then the overlays. It draws a frame at each frame end of the
/// World; the front end presents it. Without one, renderables just hold their data. A frame is first
/// gathered as a list of drawing calls, so that a front end can leave out one that shows nothing new.
class Renderer : public System {
public:
    Renderer(World& world, SDL_Renderer* target);
    ~Renderer() override;

    World& world() const { return world_; }
    SDL_Renderer* target() const { return target_; }
    /// Frees every texture made for the current target (which must still exist) and draws through
    /// `target` from now on (null: nothing until the next call).
    void retarget(SDL_Renderer* target);

    /// Draws the frame now.
    void draw();
    /// Draws the frame only when it differs from the last one drawn (in what it draws or in the
    /// output's size) or after `invalidate`; true when it drew.
    bool drawIfChanged();
    /// The next `drawIfChanged` draws: the output lost what it showed, or something drawn over the
    /// frame from outside changed.
    void invalidate() { invalid_ = true; }
    /// While above 1, a frame whose change from the last one drawn is small (the calls that differ
    /// lie within `kSmallChange` of the output: a pulse, a puff of smoke) is drawn by `drawIfChanged`
    /// only once `frames` frames have passed since the last one drawn; a larger change, or
    /// `invalidate`, draws at once. For a screen at rest; 1 (the default) draws every change.
    void drawSmallChangesEvery(std::uint64_t frames) { smallChangeFrames_ = frames; }
    std::uint64_t smallChangeFrames() const { return smallChangeFrames_; }
    static constexpr float kSmallChange = 1.0f / 8;
    /// From now on a frame keeps its time: a new size of art held at another size is drawn from that
    /// size while a worker, or a later frame, makes it (off by default, so that every frame shows its
    /// art exactly: screenshots, tests).
    void allowStandIns(double rasterBudget = 0.003);
    /// True while a worker still rasterises art that a frame drew a stand-in for.
    bool artPending() const { return cache_->rasterising(); }
    /// The frame end draws only while this is set (on by default).
    bool drawOnFrameEnd = true;
    /// The widest shape (width over height) drawn on; a wider output gets a centred column of that
    /// shape with `backdrop` on both sides. 0 draws on the whole output.
    float widestShape = 0;
    Color backdrop = Color::hex(0x2E3448);
    /// The part of the output drawn on in the last frame, in output pixels.
    Rect column() const { return column_; }
    /// Size in pixels of the part drawn on (kept in Screen as well).
    Vec2 outputSize() const { return output_; }

    /// The pixels of the last frame drawn.
    FrameImage readPixels() const;
    /// Writes the last frame as a PNG file, checking the write and the close; false on failure, with
    /// the reason in `error` when given.
    bool savePng(const std::filesystem::path& path, std::string* error = nullptr) const;

    // Drawing services for renderables, valid during draw().
    /// The camera of the frame being drawn, or null when the World has none (then a camera of size 5
    /// at the origin is used).
    const Camera* camera() const { return camera_; }
    /// Screen pixels per world unit of this frame.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// The map from world (x, y) to screen pixels of this frame.
    const Affine2& worldToScreen() const { return worldToScreen_; }
    /// Draws a sprite stretched over the local rectangle `rect` mapped to the screen by `toScreen`
    /// (y up in local space), tinted; `uvRect` picks part of the sprite (0..1, y down).
    void drawSprite(const Sprite& sprite, const Affine2& toScreen, Rect rect, Color tint,
                    Rect uvRect = {0, 0, 1, 1}, bool flipX = false, bool flipY = false);
    /// Draws a sliced sprite: its border keeps `borderScale` screen pixels per art pixel.
    void drawSlicedSprite(const Sprite& sprite, const Affine2& toScreen, Rect rect, Color tint,
                          float borderScale);
    /// Draws a triangle list in screen pixels, textured with `sprite` when it is valid.
    void drawTriangles(const std::vector<ScreenVertex>& vertices, const Sprite* sprite = nullptr,
                       Vec2 spritePixels = {});
    /// Draws a text rasterised at its pixel size so that the point `pivot` of its image (fractions,
    /// y down) lands on `screenPosition`, turned clockwise on screen by `angle` degrees, faded by `alpha`.
    void drawText(const TextRequest& request, Vec2 screenPosition, Vec2 pivot, float angle, float alpha);
    /// The pixel size of a text as drawn.
    Vec2 measureText(const TextRequest& request);
    /// Limits drawing to a screen rectangle (top-left origin, y down); null lifts the limit.
    void setClip(const Rect* screenRect);

    void frameEnd() override;

private:
    friend class Renderable;
    /// One drawing call of a frame, with the texture state it needs.
    struct Call {
        enum class Kind : std::uint8_t { Copy, CopyTurned, Triangles, Clip, NoClip };
        Kind kind = Kind::Copy;
        SDL_Texture* texture = nullptr;
        bool wholeSource = true, centred = false;
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        float x = 0, y = 0, w = 0, h = 0;
        double angle = 0;
        float centreX = 0, centreY = 0;
        int flip = 0;
        std::uint8_t r = 255, g = 255, b = 255, a = 255;
        int blend = 0;
        std::uint32_t firstVertex = 0, vertexCount = 0;
        bool operator==(const Call&) const = default;
    };
    /// What a frame draws: the output's size, the column's backdrop and background, then the calls.
    struct Frame {
        int width = 0, height = 0;
        Rect column;
        Color backdrop, background;
        std::vector<Call> calls;
        std::vector<SDL_Vertex> vertices;
        bool sameAs(const Frame& other) const;
    };

    void add(Renderable& renderable);
    void remove(Renderable& renderable);
    /// Gathers the frame's calls into `frame_` (looking its textures up, which may rasterise them).
    void gather();
    /// Hands `frame_` to SDL, and keeps it as the frame shown.
    void submit();
    void copy(const TextureCache::Entry& entry, Call call, Color tint);
    void copyCovered(const TextureCache::Entry& entry, const Call& whole, Color tint);
    /// Whether the calls of `frame_` and `shown_` that are not in both lie within `kSmallChange` of
    /// the output (their bounding box), the rest of the two frames alike.
    bool smallChange();

    World& world_;
    SDL_Renderer* target_;
    std::unique_ptr<TextureCache> cache_;
    std::vector<Renderable*> renderables_;
    std::vector<Renderable*> order_; // drawing order of the frame, kept to reuse its storage
    Frame frame_;                    // the frame being gathered
    Frame shown_;                    // the last frame drawn
    // Each call's key and index, sorted, of the frame gathered and of the one shown (`smallChange`).
    std::vector<std::pair<std::uint64_t, std::uint32_t>> frameKeys_, shownKeys_;
    std::uint64_t smallChangeFrames_ = 1;
    std::uint64_t shownFrame_ = 0; // the world's frame count when `shown_` was drawn
    bool invalid_ = true;
    double standInBudget_ = -1; // none allowed
    bool clipped_ = false;
    const Camera* camera_ = nullptr;
    Affine2 worldToScreen_;
    float pixelsPerUnit_ = 1;
    Vec2 output_;
    Rect column_;
};

} // namespace engine
