#pragma once

#include "engine/render/text_raster.h"

#include <string>
#include <vector>

namespace engine {

// Shared by the text rasteriser backends (Pango on the desktop, the canvas in the browser).

/// U+FFFC, the object replacement character, stands in for an inline sprite.
inline constexpr const char* kSpritePlaceholder = "\xEF\xBF\xBC";

/// Where an inline sprite stands in a text with its tags replaced.
struct InlineSprite {
    int byteIndex;
    int sprite;
};

/// Replaces `<sprite=N>` tags by placeholders, noting each in `sprites`; without `sprites` the tags are
/// dropped. Malformed tags stay as text.
std::string parseSpriteTags(const std::string& text, std::vector<InlineSprite>* sprites);

/// The backend's half of `rasterizeText`, for a text that is not empty, its tags replaced (`plain`)
/// by the inline `sprites`.
TextImage rasterizePlainText(const TextRequest& request, const std::string& plain,
                             const std::vector<InlineSprite>& sprites);

} // namespace engine
