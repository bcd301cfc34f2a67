#include "engine/render/texture_cache.h"

#include "engine/core/threads.h"
#include "engine/render/raster.h"
#include "engine/render/sprite.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace engine {

int quantizeTextureSize(float pixels) {
    // Written as a negated comparison so that NaN also gives 0, which callers take as nothing to
    // draw.
    if (!(pixels >= 0.5f)) {
        return 0;
    }
    if (pixels <= 64) {
        // Rounds up, so 0.5 gives 1 and 12.2 gives 13; a texture is not made smaller than the size
        // asked for.
        return static_cast<int>(std::ceil(pixels));
    }
    // Steps of 2^(1/24), about 3 %, above 64 pixels.
    const float step = std::ceil(std::log2(pixels) * 24.0f - 1e-3f);
    // For 100 pixels, log2 times 24 is about 159.45, the step becomes 160, and 2^(160/24) is about
    // 101.6, so the texture is 102 wide. The small amount taken off before rounding keeps an exact
    // step such as 128 from slipping to the next one through float error.
    return static_cast<int>(std::ceil(std::exp2(step / 24.0f)));
}

namespace {

// Folds one more value into the seed. The result depends on the order of the calls, so two
// requests with width and height swapped hash differently.
void mix(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

void mix(std::size_t& seed, float value) {
    mix(seed, std::hash<float>{}(value));
}

void mix(std::size_t& seed, Color c) {
    mix(seed, c.r);
    mix(seed, c.g);
    mix(seed, c.b);
    mix(seed, c.a);
}

// Must leave out whatever sameTexture ignores: a field hashed here but not compared there would
// send equal requests to different hashes, and the cached text would not be found.
std::size_t hashOf(const TextRequest& r) {
    std::size_t seed = std::hash<std::string>{}(r.text);
    mix(seed, r.pixelSize);
    // Alpha is the caller's tint, so texts that differ only in it share a texture.
    mix(seed, Color{r.color.r, r.color.g, r.color.b, 0});
    mix(seed, static_cast<std::size_t>(r.bold));
    mix(seed, static_cast<std::size_t>(r.align));
    mix(seed, r.wrapWidth);
    mix(seed, r.lineSpacing);
    mix(seed, r.outline);
    mix(seed, r.outlineWidth);
    return seed;
}

// Decides whether two requests can share a texture, since a hash may collide. The text colour's
// alpha is not compared, in step with hashOf, but the outline is compared with its alpha because
// that is drawn into the pixels.
bool sameTexture(const TextRequest& a, const TextRequest& b) {
    return a.text == b.text && a.pixelSize == b.pixelSize && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.bold == b.bold && a.align == b.align &&
           a.wrapWidth == b.wrapWidth && a.lineSpacing == b.lineSpacing && a.outline == b.outline &&
           a.outlineWidth == b.outlineWidth;
}

} // namespace

// Finds the bounds in one pass over the alpha bytes, then looks for the longest run of fully
// opaque rows inside them. The buffer must hold width * height * 4 bytes.
Coverage coverageOf(const std::vector<std::uint8_t>& rgba, int width, int height) {
    const auto alpha = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; };
    // The right and bottom bounds are exclusive. The start values are inverted, so an image with
    // no visible pixel leaves x1 at 0 and is caught by the test after the loop.
    int x0 = width, x1 = 0, y0 = height, y1 = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (alpha(x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = y + 1;
            }
        }
    }
    if (x1 <= x0) {
        return {};
    }
    // The opaque run starts out empty at the bottom edge, so with no solid row its length stays 0.
    Coverage c{x0, y0, x1 - x0, y1 - y0, y1, y1};
    int runTop = y0;
    // Goes one row past the bounds: row y1 counts as not solid without being read, which closes a
    // run reaching the last row. With bounds of rows 2 to 9 and only row 5 not solid, the runs are
    // 2 to 5 and 6 to 10 (ends exclusive), and the second wins with 4 rows. Of equal runs the
    // first is kept.
    for (int y = y0; y <= y1; ++y) {
        bool solid = y < y1;
        for (int x = x0; solid && x < x1; ++x) {
            solid = alpha(x, y) == 255;
        }
        if (!solid) {
            if (y - runTop > c.opaqueBottom - c.opaqueTop) {
                c.opaqueTop = runTop;
                c.opaqueBottom = y;
            }
            runTop = y + 1;
        }
    }
    return c;
}

std::size_t TextureCache::SpriteKeyHash::operator()(const SpriteKey& k) const {
    std::size_t seed = std::hash<std::uint64_t>{}(k.source);
    mix(seed, static_cast<std::size_t>(k.width));
    mix(seed, static_cast<std::size_t>(k.height));
    return seed;
}

// Waits for the worker before the members go, then frees the textures. The renderer has to outlive
// the cache, because SDL frees a renderer's textures along with it.
TextureCache::~TextureCache() {
    if (job_) {
        job_->pixels.wait();
    }
    for (auto& [key, entry] : sprites_) {
        SDL_DestroyTexture(entry.texture);
    }
    for (auto& [key, text] : texts_) {
        SDL_DestroyTexture(text.entry.texture);
    }
}

// Makes a static texture the caller then owns. The pixels must be tightly packed RGBA rows, as the
// pitch is width * 4.
SDL_Texture* TextureCache::upload(int width, int height, const std::vector<std::uint8_t>& rgba) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// The pointer returned refers to a map element, which stays in place when the map grows, so it is
// good until endFrame erases the entry. Null also comes back for a source that is not ready or a
// failed upload; nothing is stored then, and a later call tries again.
const TextureCache::Entry* TextureCache::sprite(const SpriteSource& source, float width, float height) {
    int w = quantizeTextureSize(width), h = quantizeTextureSize(height);
    if (w <= 0 || h <= 0) {
        return nullptr;
    }
    if (std::max(w, h) > kMaxTextureSide) {
        // Drawn larger, it is stretched from a texture of this size.
        const double scale = static_cast<double>(kMaxTextureSide) / std::max(w, h);
        // Both sides shrink by one factor: 4096 x 1024 becomes 2048 x 512. The lower limit of 1
        // keeps a very thin sprite from rounding down to no texture.
        w = std::max(1, static_cast<int>(w * scale));
        h = std::max(1, static_cast<int>(h * scale));
    }
    const SpriteKey key{source.id(), w, h};
    auto it = sprites_.find(key);
    if (it == sprites_.end()) {
        if (!source.ready()) {
            return nullptr;
        }
        // The worker must share ownership of the source, so one that no shared_ptr holds is
        // painted here instead; shared_from_this would throw for it.
        const bool offThread = standIns_ && kWorkerLaunch == std::launch::async &&
                               source.paintsOnAnyThread() && !source.weak_from_this().expired();
        if (offThread || overBudget()) {
            // With no other size of this source in the cache there is nothing to stand in, and the
            // sprite is made below even when the frame's time is used up.
            if (Entry* stand = nearestSize(key.source, w, h)) {
                if (offThread) {
                    startJob(source, key);
                }
                stand->lastUsed = frame_;
                return stand;
            }
        }
        if (job_ && job_->key.source == key.source) {
            finishJob(true); // one source is never painted on two threads at once
        }
        const auto begin = std::chrono::steady_clock::now();
        const std::vector<std::uint8_t> rgba = rasterizeSprite(source, w, h);
        Entry* made = keep(key, rgba);
        spent(begin);
        if (!made) {
            return nullptr;
        }
        made->lastUsed = frame_;
        return made;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

// Uploads before inserting, so a failed upload leaves no entry behind. From here on the map owns
// the texture.
TextureCache::Entry* TextureCache::keep(const SpriteKey& key, const std::vector<std::uint8_t>& rgba) {
    SDL_Texture* texture = upload(key.width, key.height, rgba);
    if (!texture) {
        return nullptr;
    }
    auto [it, added] = sprites_.try_emplace(
        key, Entry{texture, key.width, key.height, frame_, coverageOf(rgba, key.width, key.height)});
    // The key can be present already when a job for the same size was finished just before; the
    // entry held wins and the new texture is freed.
    if (!added) {
        SDL_DestroyTexture(texture);
    }
    return &it->second;
}

// There is a single job slot. A request made while it is taken is dropped, and the sprite is asked
// for again the next time a lookup misses.
void TextureCache::startJob(const SpriteSource& source, const SpriteKey& key) {
    if (job_) {
        return;
    }
    std::shared_ptr<const SpriteSource> kept = source.shared_from_this();
    auto pixels =
        std::async(kWorkerLaunch, [kept, key] { return rasterizeSprite(*kept, key.width, key.height); });
    job_ = Job{key, std::move(kept), std::move(pixels)};
}

bool TextureCache::finishJob(bool wait) {
    if (!job_) {
        return true;
    }
    // A wait of zero seconds only polls, so beginFrame does not stall on an unfinished sprite.
    if (!wait && job_->pixels.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false;
    }
    const std::vector<std::uint8_t> rgba = job_->pixels.get();
    const SpriteKey key = job_->key;
    // The slot is emptied before the upload, so a new job can start whether or not the texture
    // could be made.
    job_.reset();
    if (Entry* made = keep(key, rgba)) {
        made->lastUsed = frame_;
    }
    return true;
}

// Compares sizes by the logarithm of their ratio, so half and double count as equally far. For a
// wanted 100 x 100, a 50 x 50 texture is off by about 1.39 and a 150 x 150 one by about 0.81, so
// the larger is taken. Both sizes must be above zero.
TextureCache::Entry* TextureCache::nearestSize(std::uint64_t source, int w, int h) {
    Entry* best = nullptr;
    float bestOff = 0;
    for (auto& [key, entry] : sprites_) {
        if (key.source != source) {
            continue;
        }
        const float off = std::fabs(std::log(static_cast<float>(key.width) / static_cast<float>(w))) +
                          std::fabs(std::log(static_cast<float>(key.height) / static_cast<float>(h)));
        if (!best || off < bestOff) {
            best = &entry;
            bestOff = off;
        }
    }
    return best;
}

TextureCache::TextEntry* TextureCache::nearestSize(const TextRequest& r) {
    TextEntry* best = nullptr;
    float bestOff = 0;
    for (auto& [hash, made] : texts_) {
        const TextRequest& m = made.request;
        // Takes over the candidate's two sizes so that sameTexture compares only the remaining
        // fields.
        TextRequest same = r;
        same.pixelSize = m.pixelSize;
        same.wrapWidth = m.wrapWidth;
        // The caller has made sure that the wanted size is above zero. For 40 pixels wrapped at
        // 400, a text held at 20 pixels has ratio 0.5 and matches if it was wrapped at about 200.
        const float ratio = m.pixelSize / r.pixelSize;
        // A wrapped text keeps its lines only when its width scales with it.
        const bool wrapsAlike = (r.wrapWidth == 0) == (m.wrapWidth == 0) &&
                                std::fabs(m.wrapWidth - r.wrapWidth * ratio) <= 0.01f * m.wrapWidth;
        if (!wrapsAlike || !sameTexture(m, same)) {
            continue;
        }
        const float off = std::fabs(std::log(ratio));
        if (!best || off < bestOff) {
            best = &made;
            bestOff = off;
        }
    }
    return best;
}

// Marks the frame as having rasterised, without which overBudget stays false even with a budget of
// 0. The worker's own time is not counted.
void TextureCache::spent(std::chrono::steady_clock::time_point begin) {
    rasterSpent_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    rastered_ = true;
}

const TextureCache::Entry* TextureCache::text(const TextRequest& r, float* drawScale) {
    if (r.text.empty()) {
        return nullptr;
    }
    const std::size_t hash = hashOf(r);
    auto [first, last] = texts_.equal_range(hash);
    if (drawScale) {
        *drawScale = 1;
    }
    // Different requests may share a hash, so each one under it is compared in full.
    for (auto it = first; it != last; ++it) {
        if (sameTexture(it->second.request, r)) {
            it->second.entry.lastUsed = frame_;
            return &it->second.entry;
        }
    }
    // A caller that passes no drawScale could not correct the size, so it gets the exact one.
    // Wanting 30 pixels and finding 24 gives a scale of 1.25.
    if (drawScale && overBudget() && r.pixelSize > 0) {
        if (TextEntry* stand = nearestSize(r)) {
            stand->entry.lastUsed = frame_;
            *drawScale = r.pixelSize / stand->request.pixelSize;
            return &stand->entry;
        }
    }
    const auto begin = std::chrono::steady_clock::now();
    TextImage image = rasterizeText(r);
    SDL_Texture* texture = image.width > 0 ? upload(image.width, image.height, image.rgba) : nullptr;
    spent(begin);
    if (!texture) {
        return nullptr;
    }
    // The opaque rows are empty, so opaque() is false for texts and they are drawn with blending.
    const Coverage all{0, 0, image.width, image.height, image.height, image.height};
    auto it = texts_.emplace(hash, TextEntry{r, Entry{texture, image.width, image.height, frame_, all}});
    return &it->second.entry;
}

// Frees in three passes: passed sizes of large sprites, entries past the keep window, and then the
// oldest idle ones while over the byte limit. Call it after the frame's lookups, as what they
// stamped counts as drawn.
void TextureCache::endFrame(std::uint64_t keepFrames) {
    // A large size of art that was not drawn lately while another size of it was in this frame (a
    // zoom went past it) goes sooner than the keep window; small art (puffs that grow, icons that
    // pulse) comes back to its sizes and keeps them.
    drawnSources_.clear();
    for (const auto& [key, entry] : sprites_) {
        if (entry.lastUsed == frame_) {
            drawnSources_.push_back(key.source);
        }
    }
    // Sorted for the binary search below; a source drawn at two sizes is listed twice, which does
    // no harm.
    std::sort(drawnSources_.begin(), drawnSources_.end());
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        const Entry& entry = it->second;
        // A keepFrames below 30 still applies here. A 256 x 256 texture takes exactly 256 KB and
        // so counts as large.
        if (frame_ - entry.lastUsed > std::min(keepFrames, kPassedSizeFrames) &&
            static_cast<std::size_t>(entry.width) * entry.height * 4 >= kPassedSizeBytes &&
            std::binary_search(drawnSources_.begin(), drawnSources_.end(), it->first.source)) {
            SDL_DestroyTexture(entry.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    auto sweep = [&](auto& map, auto entryOf) {
        for (auto it = map.begin(); it != map.end();) {
            Entry& entry = entryOf(it->second);
            // With 120 frames to keep, an entry last used in frame 10 goes at the end of frame
            // 131.
            if (frame_ - entry.lastUsed > keepFrames) {
                SDL_DestroyTexture(entry.texture);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(sprites_, [](Entry& e) -> Entry& { return e; });
    sweep(texts_, [](TextEntry& t) -> Entry& { return t.entry; });
    // Past the budget, the textures not drawn this frame go, the least recently drawn first (the list
    // is made only then: a frame within the budget allocates nothing here).
    auto bytesOf = [](const Entry& e) { return static_cast<std::size_t>(e.width) * e.height * 4; };
    std::size_t bytes = 0;
    for (const auto& [key, entry] : sprites_) {
        bytes += bytesOf(entry);
    }
    for (const auto& [key, text] : texts_) {
        bytes += bytesOf(text.entry);
    }
    if (bytes > kMaxTextureBytes) {
        struct Idle {
            std::uint64_t lastUsed;
            std::size_t bytes;
            std::function<void()> free;
        };
        std::vector<Idle> idle;
        auto collect = [&](auto& map, auto entryOf) {
            for (auto it = map.begin(); it != map.end(); ++it) {
                // What was drawn this frame is not collected, so the total can stay above the
                // limit when one frame alone needs more.
                if (const Entry& entry = entryOf(it->second); entry.lastUsed < frame_) {
                    // Erasing from an unordered map leaves iterators to its other elements valid,
                    // so the stored ones can be used in any order.
                    idle.push_back({entry.lastUsed, bytesOf(entry), [&map, it, texture = entry.texture] {
                                        SDL_DestroyTexture(texture);
                                        map.erase(it);
                                    }});
                }
            }
        };
        collect(sprites_, [](Entry& e) -> Entry& { return e; });
        collect(texts_, [](TextEntry& t) -> Entry& { return t.entry; });
        std::sort(idle.begin(), idle.end(),
                  [](const Idle& a, const Idle& b) { return a.lastUsed < b.lastUsed; });
        // Stops as soon as the total fits: with 60 MB held and idle entries of 8, 6 and 4 MB, the
        // first two go and 46 MB remain.
        for (std::size_t i = 0; i < idle.size() && bytes > kMaxTextureBytes; ++i) {
            bytes -= idle[i].bytes;
            idle[i].free();
        }
    }
    // Comes last, because the passes above compare against the number of the frame just drawn.
    ++frame_;
    rasterSpent_ = 0;
    rastered_ = false;
}

} // namespace engine
