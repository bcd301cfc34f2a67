#pragma once

#include "engine/core/math.h"
#include "engine/render/sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Horizontal placement of the lines of a text.
enum class HorizontalAlign { Left, Center, Right };

/// What to draw: one string of Chinese and Latin text, colour emoji included, where `<sprite=N>`
/// draws sprite N of the emoji sheet at the text's size.
struct TextRequest {
    std::string text;
    /// Em size in pixels.
    float pixelSize = 32;
    Color color{};
    bool bold = true;
    HorizontalAlign align = HorizontalAlign::Center;
    /// Lines wrap at this width in pixels; 0 keeps every line whole.
    float wrapWidth = 0;
    /// Extra space between lines, as a fraction of the em size.
    float lineSpacing = 0;
    /// An outline around the letters (transparent: none), its width a fraction of the em size.
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0.12f;
};

/// A rasterised text: straight-alpha RGBA pixels, and the number of characters no font could draw.
struct TextImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    int unknownGlyphs = 0;
};

/// Lays out and rasterises text with Pango and Cairo (language zh-cn, so that Han characters take
/// their simplified-Chinese shapes). Colour alpha is left to the caller's tint.
TextImage rasterizeText(const TextRequest& request);

/// The sprites that `<sprite=N>` tags name, shared by every text.
void setEmojiSheet(std::vector<Sprite> sheet);
const std::vector<Sprite>& emojiSheet();
/// A default sheet of colour-emoji glyphs (faces, hearts, stars, thumbs), for when none is set.
std::vector<Sprite> defaultEmojiSheet();

/// Removes `<sprite=N>` tags from a text (for measuring or logging).
std::string stripSpriteTags(const std::string& text);

} // namespace engine
