#include "engine/render/texture_cache.h"

#include "engine/render/cairo_pixels.h"
#include "engine/render/sprite.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <cstring>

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

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) {
        SDL_DestroyTexture(entry.texture);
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
    const int w = quantizeTextureSize(width), h = quantizeTextureSize(height);
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        return nullptr;
    }
    std::string key = "s" + std::to_string(source.id()) + ":" + std::to_string(w) + "x" + std::to_string(h);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        SDL_Texture* texture = upload(w, h, rasterizeSprite(source, w, h));
        if (!texture) {
            return nullptr;
        }
        it = entries_.emplace(std::move(key), Entry{texture, w, h, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

const TextureCache::Entry* TextureCache::text(const TextRequest& r) {
    if (r.text.empty()) {
        return nullptr;
    }
    char head[192];
    std::snprintf(head, sizeof head, "t%.2f|%.3f,%.3f,%.3f|%d|%d|%.1f|%.2f|%.3f,%.3f,%.3f,%.3f,%.3f|",
                  r.pixelSize, r.color.r, r.color.g, r.color.b, r.bold ? 1 : 0, static_cast<int>(r.align),
                  r.wrapWidth, r.lineSpacing, r.outline.r, r.outline.g, r.outline.b, r.outline.a,
                  r.outlineWidth);
    std::string key = head + r.text;
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        TextImage image = rasterizeText(r);
        SDL_Texture* texture = image.width > 0 ? upload(image.width, image.height, image.rgba) : nullptr;
        if (!texture) {
            return nullptr;
        }
        it = entries_.emplace(std::move(key), Entry{texture, image.width, image.height, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

void TextureCache::endFrame(std::uint64_t keepFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

} // namespace engine
