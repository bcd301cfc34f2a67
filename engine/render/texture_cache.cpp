#include "engine/render/texture_cache.h"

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
    if (!(pixels >= 0.5f)) {
        return 0;
    }
    if (pixels <= 64) {
        return static_cast<int>(std::ceil(pixels));
    }
    // Steps of 2^(1/24), about 3 %, above 64 pixels.
    const float step = std::ceil(std::log2(pixels) * 24.0f - 1e-3f);
    return static_cast<int>(std::ceil(std::exp2(step / 24.0f)));
}

namespace {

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

bool sameTexture(const TextRequest& a, const TextRequest& b) {
    return a.text == b.text && a.pixelSize == b.pixelSize && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.bold == b.bold && a.align == b.align &&
           a.wrapWidth == b.wrapWidth && a.lineSpacing == b.lineSpacing && a.outline == b.outline &&
           a.outlineWidth == b.outlineWidth;
}

} // namespace

Coverage coverageOf(const std::vector<std::uint8_t>& rgba, int width, int height) {
    const auto alpha = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; };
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
    Coverage c{x0, y0, x1 - x0, y1 - y0, y1, y1};
    int runTop = y0;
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

TextureCache::~TextureCache() {
    for (auto& [key, entry] : sprites_) {
        SDL_DestroyTexture(entry.texture);
    }
    for (auto& [key, text] : texts_) {
        SDL_DestroyTexture(text.entry.texture);
    }
}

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

const TextureCache::Entry* TextureCache::sprite(const SpriteSource& source, float width, float height) {
    int w = quantizeTextureSize(width), h = quantizeTextureSize(height);
    if (w <= 0 || h <= 0) {
        return nullptr;
    }
    if (std::max(w, h) > kMaxTextureSide) {
        // Drawn larger, it is stretched from a texture of this size.
        const double scale = static_cast<double>(kMaxTextureSide) / std::max(w, h);
        w = std::max(1, static_cast<int>(w * scale));
        h = std::max(1, static_cast<int>(h * scale));
    }
    const SpriteKey key{source.id(), w, h};
    auto it = sprites_.find(key);
    if (it == sprites_.end()) {
        if (!source.ready()) {
            return nullptr;
        }
        const std::vector<std::uint8_t> rgba = rasterizeSprite(source, w, h);
        SDL_Texture* texture = upload(w, h, rgba);
        if (!texture) {
            return nullptr;
        }
        it = sprites_.emplace(key, Entry{texture, w, h, frame_, coverageOf(rgba, w, h)}).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

const TextureCache::Entry* TextureCache::text(const TextRequest& r) {
    if (r.text.empty()) {
        return nullptr;
    }
    const std::size_t hash = hashOf(r);
    auto [first, last] = texts_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (sameTexture(it->second.request, r)) {
            it->second.entry.lastUsed = frame_;
            return &it->second.entry;
        }
    }
    TextImage image = rasterizeText(r);
    SDL_Texture* texture = image.width > 0 ? upload(image.width, image.height, image.rgba) : nullptr;
    if (!texture) {
        return nullptr;
    }
    const Coverage all{0, 0, image.width, image.height, image.height, image.height};
    auto it = texts_.emplace(hash, TextEntry{r, Entry{texture, image.width, image.height, frame_, all}});
    return &it->second.entry;
}

void TextureCache::endFrame(std::uint64_t keepFrames) {
    auto sweep = [&](auto& map, auto entryOf) {
        for (auto it = map.begin(); it != map.end();) {
            Entry& entry = entryOf(it->second);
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
                if (const Entry& entry = entryOf(it->second); entry.lastUsed < frame_) {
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
        for (std::size_t i = 0; i < idle.size() && bytes > kMaxTextureBytes; ++i) {
            bytes -= idle[i].bytes;
            idle[i].free();
        }
    }
    ++frame_;
}

} // namespace engine
