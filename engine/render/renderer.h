#pragma once

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/geometry.h"
#include "engine/render/sprite.h"
#include "engine/render/text_raster.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Camera;
class Renderable;
class TextureCache;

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
/// World; the front end presents it. Without one, renderables just hold their data.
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
    void add(Renderable& renderable);
    void remove(Renderable& renderable);

    World& world_;
    SDL_Renderer* target_;
    std::unique_ptr<TextureCache> cache_;
    std::vector<Renderable*> renderables_;
    std::vector<Renderable*> order_;   // drawing order of the frame, kept to reuse its storage
    std::vector<SDL_Vertex> vertices_; // drawTriangles' SDL copy, kept likewise
    const Camera* camera_ = nullptr;
    Affine2 worldToScreen_;
    float pixelsPerUnit_ = 1;
    Vec2 output_;
    Rect column_;
};

} // namespace engine
