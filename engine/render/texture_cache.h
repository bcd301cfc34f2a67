#pragma once

#include "engine/render/text_raster.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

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
constexpr std::size_t kMaxTextureBytes = 48u << 20;
/// The frames a size of art of at least `kPassedSizeBytes` is kept undrawn while another size of it
/// is drawn.
constexpr std::uint64_t kPassedSizeFrames = 30;
constexpr std::size_t kPassedSizeBytes = 256u << 10;

/// Textures of sprites rasterised at the pixel sizes they are drawn at (at most `kMaxTextureSide` on a
/// side), and of rendered texts. An entry not used for a while is freed at the end of a frame. With
/// stand-ins allowed, a new size of art
/// the cache holds at another size (a zoom asks for new sizes of everything on screen at once) is drawn
/// from the nearest size held while a worker thread rasterises it, one at a time; art that cannot be
/// painted off the main thread, and texts (a growing text asks for a new size every frame), are made on
/// the main thread until a frame has spent its time for rasterising, and then stand in the same way
/// until a later frame. Without (the default: screenshots and tests), every lookup gets its own size.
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
    /// percent so that animations reuse textures, and scaled down to `kMaxTextureSide` on its longer
    /// side), or a stand-in (above). Null for an empty size.
    const Entry* sprite(const SpriteSource& source, float width, float height);
    /// Allows stand-ins from now on; a frame then spends at most `rasterBudget` wall seconds
    /// rasterising on the main thread before it draws them (the first one of a frame is always made).
    void allowStandIns(double rasterBudget) {
        standIns_ = true;
        rasterBudget_ = rasterBudget;
    }
    /// True while a worker rasterises a sprite.
    bool rasterising() const { return job_.has_value(); }
    /// The text rendered; null for an empty text. Past the frame's time for rasterising, when
    /// `drawScale` is given, the same text at the nearest pixel size already made may stand in for it:
    /// `drawScale` says how much larger to draw the texture returned (1 for the text itself).
    const Entry* text(const TextRequest& request, float* drawScale = nullptr);

    /// Takes the worker's sprite if it is finished: a frame's lookups find it from then on.
    void beginFrame() { finishJob(false); }
    /// Frees what was not used in the last `keepFrames` frames, a large size of art not used in the
    /// last `kPassedSizeFrames` while another size of it was used in this one, and what was not used in this
    /// one while the textures take more than `kMaxTextureBytes`, and starts a new frame.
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
    /// The texture of `source` whose size is nearest to w x h, or null when it has none.
    Entry* nearestSize(std::uint64_t source, int w, int h);
    /// The text made that differs from `request` only in its pixel size (its wrap width in step), the
    /// nearest in size, or null.
    TextEntry* nearestSize(const TextRequest& request);
    bool overBudget() const { return standIns_ && rastered_ && rasterSpent_ >= rasterBudget_; }
    /// Makes the texture of rasterised pixels and keeps it under `key`.
    Entry* keep(const SpriteKey& key, const std::vector<std::uint8_t>& rgba);
    /// Hands the rasterising of `key` to a worker, when none is busy.
    void startJob(const SpriteSource& source, const SpriteKey& key);
    /// Keeps the worker's sprite, waiting for it when `wait`; false while it is still being made.
    bool finishJob(bool wait);
    /// Counts `begin` to now into the frame's rasterising.
    void spent(std::chrono::steady_clock::time_point begin);

    SDL_Renderer* renderer_;
    // Lookups build no strings, so that a frame drawn from cached textures allocates nothing.
    std::unordered_map<SpriteKey, Entry, SpriteKeyHash> sprites_;
    std::vector<std::uint64_t> drawnSources_; // of this frame's sprites, sorted at its end
    std::unordered_multimap<std::size_t, TextEntry> texts_;
    /// The sprite a worker rasterises; its source is kept alive until it is done.
    struct Job {
        SpriteKey key;
        std::shared_ptr<const SpriteSource> source;
        std::future<std::vector<std::uint8_t>> pixels;
    };
    std::optional<Job> job_;
    std::uint64_t frame_ = 1;
    bool standIns_ = false;
    double rasterBudget_ = 0;
    double rasterSpent_ = 0; // this frame's
    bool rastered_ = false;  // this frame made a sprite
};

/// Rounds a drawn size in pixels to the size a texture is made at.
int quantizeTextureSize(float pixels);

} // namespace engine
