/*
 * Turns sprite tags into placeholder characters and passes the plain text to the backend, which
 * finds each sprite by its index in one shared sheet. Stripping uses the same parser without a
 * list, so both agree on what counts as a tag.
 */
#include "engine/render/text_raster.h"

#include "engine/render/text_backend.h"

namespace engine {

std::string parseSpriteTags(const std::string& text, std::vector<InlineSprite>* sprites) {
    static const std::string open = "<sprite=";
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, open.size(), open) == 0) {
            std::size_t j = i + open.size();
            int n = 0;
            std::size_t digits = 0;
            // Six digits at most keep `n` within int; a seventh stands where '>' is expected, so
            // the tag stays as text.
            while (j < text.size() && text[j] >= '0' && text[j] <= '9' && digits < 6) {
                n = n * 10 + (text[j] - '0');
                ++j;
                ++digits;
            }
            if (digits > 0 && j < text.size() && text[j] == '>') {
                if (sprites) {
                    // The index is taken before the placeholder is appended: "a<sprite=3>b"
                    // records byte 1 and sprite 3, and 'b' lands at byte 4.
                    sprites->push_back({static_cast<int>(out.size()), n});
                    out += kSpritePlaceholder;
                }
                i = j + 1;
                continue;
            }
        }
        // Only one byte is copied, so a valid tag right after a malformed start is still found.
        out += text[i++];
    }
    return out;
}

namespace {

std::vector<Sprite>& sheetStorage() {
    static std::vector<Sprite> sheet = defaultEmojiSheet();
    return sheet;
}

} // namespace

TextImage rasterizeText(const TextRequest& request) {
    if (request.text.empty() || request.pixelSize < 1.0f) {
        return {};
    }
    std::vector<InlineSprite> sprites;
    const std::string plain = parseSpriteTags(request.text, &sprites);
    return rasterizePlainText(request, plain, sprites);
}

std::string stripSpriteTags(const std::string& text) {
    return parseSpriteTags(text, nullptr);
}

void setEmojiSheet(std::vector<Sprite> sheet) {
    sheetStorage() = std::move(sheet);
}

const std::vector<Sprite>& emojiSheet() {
    return sheetStorage();
}

std::vector<Sprite> defaultEmojiSheet() {
    static const char* glyphs[] = {"😀", "😁", "😍",    "👍", "⭐", "❤️", "🎉", "😎", "🚕", "💰",
                                   "🔥", "👏", "🤩", "😊", "🌟", "💯",      "🏆", "🙌", "😄", "🥳"};
    std::vector<Sprite> sheet;
    for (const char* g : glyphs) {
        sheet.push_back(Sprite::fromGlyph(g));
    }
    return sheet;
}

} // namespace engine
