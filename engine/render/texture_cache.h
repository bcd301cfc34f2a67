#pragma once

#include "engine/render/text_raster.h"

#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SpriteSource;

/// Which part of an RGBA image shows: the bounds of its pixels that are not fully transparent, and
/// the rows [opaqueTop, opaqueBottom) of those bounds in which every pixel is fully opaque (the longest
/// such run; empty when there is none).
struct Coverage {
    int x = 0, y = 0, width = 0, height = 0;
    int opaqueTop = 0, opaqueBottom = 0;
    bool operator==(const Coverage&) const = default;
};
Coverage coverageOf(const std::vector<std::uint8_t>& rgba, int width, int height);

/// The longest side a sprite is rasterised at: one texture takes at most 16 MB.
constexpr int kMaxTextureSide = 2048;
/// The textures kept past a frame, in bytes: beyond this, what was not drawn in it goes.
constexpr std::size_t kMaxTextureBytes = 96u << 20;

/// Textures of sprites rasterised at the pixel sizes they are drawn at (at most `kMaxTextureSide` on a
/// side), and of rendered texts. An entry not used for a while is freed at the end of a frame.
class TextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
        /// What shows of a sprite's texture (texts: all of it, none known opaque).
        Coverage coverage;
        /// Every pixel is fully opaque: drawn in full alpha it needs no blending.
        bool opaque() const {
            return coverage.width == width && coverage.height == height && coverage.opaqueTop == 0 &&
                   coverage.opaqueBottom == height;
        }
    };

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The source rasterised at about width x height pixels (sizes are rounded to steps of a few
    /// percent so that animations reuse textures), scaled down to `kMaxTextureSide` on its longer side.
    /// Null for an empty size.
    const Entry* sprite(const SpriteSource& source, float width, float height);
    /// The text rendered; null for an empty text.
    const Entry* text(const TextRequest& request);

    /// Frees what was not used in the last `keepFrames` frames, and what was not used in this one while
    /// the textures take more than `kMaxTextureBytes`, and starts a new frame.
    void endFrame(std::uint64_t keepFrames = 120);
    std::size_t size() const { return sprites_.size() + texts_.size(); }

private:
    struct SpriteKey {
        std::uint64_t source;
        int width, height;
        bool operator==(const SpriteKey&) const = default;
    };
    struct SpriteKeyHash {
        std::size_t operator()(const SpriteKey& k) const;
    };
    /// A text's entry with the request it was rendered from (texts are found by a hash of the request).
    struct TextEntry {
        TextRequest request;
        Entry entry;
    };

    SDL_Texture* upload(int width, int height, const std::vector<std::uint8_t>& rgba);

    SDL_Renderer* renderer_;
    // Lookups build no strings, so that a frame drawn from cached textures allocates nothing.
    std::unordered_map<SpriteKey, Entry, SpriteKeyHash> sprites_;
    std::unordered_multimap<std::size_t, TextEntry> texts_;
    std::uint64_t frame_ = 1;
};

/// Rounds a drawn size in pixels to the size a texture is made at.
int quantizeTextureSize(float pixels);

} // namespace engine
